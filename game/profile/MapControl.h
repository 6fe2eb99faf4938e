// The level map: unlocked levels' buttons and labels, picking a level (its story panel on a
// level never raced, else on to the garage) and a car, and the donate panel.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zw {
class SceneObject;
class Button;
} // namespace zw

class MapControl : public zw::Component {
    ZW_COMPONENT(MapControl)
public:
    zw::Ref<zw::SceneObject> PanelStory_1, PanelStory_2, PanelStory_3, PanelStory_4, PanelStory_5;
    zw::Ref<zw::SceneObject> PanelDonate;
    zw::Ref<zw::SceneObject> SaveController;
    zw::Ref<zw::SceneObject> LoaderController;
    zw::Ref<zw::Button> Level_1_button, Level_2_button, Level_3_button, Level_4_button, Level_5_button;
    zw::Ref<zw::SceneObject> label_Level_1, label_Level_2, label_Level_3, label_Level_4, label_Level_5;

    void SetActiveLevel(std::int32_t SceneNumber);
    void SetCurrentCar(std::int32_t carID);
    void ShowDonate();

    void onStart() override;
    void reflect(zw::Reflect& r) override;

private:
    void save();
};
