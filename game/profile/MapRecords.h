// The map's level labels tell each level's best progress and best money (LevelRecords), once the
// level has been raced: "Best 87 %  ·  1460".
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextLabel.h"
#include "game/profile/LevelRecords.h"

class MapRecords : public zw::Component {
    ZW_COMPONENT(MapRecords)
public:
    std::vector<std::string> levels;           // the level scenes' names, by map stop
    std::vector<zw::Ref<zw::SceneObject>> panels; // one a stop, shown once its level has a record
    std::vector<zw::Ref<zw::TextLabel>> texts;    // the panel's text

    // What a stop says for its level's record; "" before the level's first race.
    static std::string textFor(const LevelRecord& r);

    void onStart() override;
    void reflect(zw::Reflect& r) override;
};
