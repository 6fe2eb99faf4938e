// The level's own records on the result screen: when the result is booked, each count and the
// money that beats the level's best shows its "New record!" mark (a count's only where the
// game-wide "NEW BEST!" does not show), and the level's records are raised (LevelRecords). The
// marks are optional settings of the race screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/profile/LevelRecords.h"
#include "game/race/RaceControl.h"

class RaceRecords : public zw::Component {
    ZW_COMPONENT(RaceRecords)
public:
    zw::Ref<zw::SceneObject> raceController;
    zw::Ref<zw::SceneObject> zombiesMark, homersMark, woodenBoxesMark, armyBoxesMark, metalBoxesMark, moneyMark;
    std::string levelName; // whose records; empty: the active scene's name

    const RecordNews& news() const { return news_; }

    void onStart() override;
    void onLateUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    zw::Ref<RaceControl> race_;
    std::string level_;
    bool booked_ = false;
    RecordNews news_;
};
