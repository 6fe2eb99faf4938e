// The level map: unlocked levels' buttons and labels, picking a level (its story panel on a
// level never raced, else on to the garage) and a car, and the donate panel.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/profile/LevelCatalogue.h"

namespace zw {
class SceneObject;
class Button;
} // namespace zw

class MapControl : public zw::Component {
    ZW_COMPONENT(MapControl)
public:
    // After the save component has loaded the progress file: the map saves when it starts.
    static constexpr int executionOrder = 10;

    // Per level of ZW_LEVEL_NUMBERS: PanelStory_1 … PanelStory_5, then the services, then
    // Level_1_button … Level_5_button and label_Level_1 … label_Level_5.
#define ZW_MAP_STORY(n, ...) zw::Ref<zw::SceneObject> PanelStory_##n;
#define ZW_MAP_BUTTON(n, ...) zw::Ref<zw::Button> Level_##n##_button;
#define ZW_MAP_LABEL(n, ...) zw::Ref<zw::SceneObject> label_Level_##n;
    ZW_LEVEL_NUMBERS(ZW_MAP_STORY, ~)
    zw::Ref<zw::SceneObject> PanelDonate;
    zw::Ref<zw::SceneObject> SaveController;
    zw::Ref<zw::SceneObject> LoaderController;
    ZW_LEVEL_NUMBERS(ZW_MAP_BUTTON, ~)
    ZW_LEVEL_NUMBERS(ZW_MAP_LABEL, ~)
#undef ZW_MAP_STORY
#undef ZW_MAP_BUTTON
#undef ZW_MAP_LABEL

    void SetActiveLevel(std::int32_t SceneNumber);
    void SetCurrentCar(std::int32_t carID);
    void ShowDonate();

    void onStart() override;
    void reflect(zw::Reflect& r) override;

private:
    // A level's story panel, button and label on this map.
    struct LevelControls {
        zw::Ref<zw::SceneObject>& story;
        zw::Ref<zw::Button>& button;
        zw::Ref<zw::SceneObject>& label;
    };
    LevelControls controlsOf(const LevelInfo& level);
    void save();
};
