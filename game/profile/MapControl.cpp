#include "game/profile/MapControl.h"

#include "engine/core/SceneObject.h"
#include "engine/sound/SoundSource.h"
#include "engine/ui/Button.h"
#include "game/common/BackgroundLoader.h"
#include "game/profile/CarLocks.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/SaveControl.h"

namespace {
constexpr std::int32_t kGarageScene = 3;
}

void MapControl::save() {
    if (SaveController)
        if (SaveControl* s = SaveController->get<SaveControl>()) s->SavePlayer();
}

void MapControl::onStart() {
    const struct {
        zw::Ref<zw::Button>& button;
        zw::Ref<zw::SceneObject>& label;
        bool available;
    } levels[] = {
        {Level_2_button, label_Level_2, PlayerInfo::LEVEL_2_AVAILABLE},
        {Level_3_button, label_Level_3, PlayerInfo::LEVEL_3_AVAILABLE},
        {Level_4_button, label_Level_4, PlayerInfo::LEVEL_4_AVAILABLE},
        {Level_5_button, label_Level_5, PlayerInfo::LEVEL_5_AVAILABLE},
    };
    for (const auto& l : levels) {
        if (l.button) l.button->interactable = l.available;
        if (l.label) l.label->setActive(l.available);
    }
    save();
}

void MapControl::SetActiveLevel(std::int32_t SceneNumber) {
    PlayerInfo::ACTIVE_LEVEL_SCENENUMBER = SceneNumber;
    save();
    const struct {
        std::int32_t scene;
        float progress;
        zw::Ref<zw::SceneObject>& story;
    } stories[] = {
        {4, PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL1, PanelStory_1},
        {5, PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL2, PanelStory_2},
        {6, PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL3, PanelStory_3},
        {7, PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL4, PanelStory_4},
        {8, PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL5, PanelStory_5},
    };
    for (const auto& s : stories) {
        if (s.scene == PlayerInfo::ACTIVE_LEVEL_SCENENUMBER && s.progress == 0.0f) {
            if (s.story) s.story->setActive(true);
            return;
        }
    }
    if (LoaderController)
        if (BackgroundLoader* loader = LoaderController->get<BackgroundLoader>()) loader->LoadScene(kGarageScene);
}

void MapControl::SetCurrentCar(std::int32_t carID) {
    // Only a car the player has unlocked can be picked: a pick never unlocks a car, nor locks
    // one that was earned (the Truck after level 4).
    if (carID >= 0 && carID <= 4 && carIsAvailable(static_cast<CarType>(carID)))
        PlayerInfo::CURRENT_CAR = static_cast<CarType>(carID);
    save();
}

void MapControl::ShowDonate() {
    if (PanelDonate) PanelDonate->setActive(true);
    // The story panels' voice-overs stop; the first panel's is left as it is.
    for (const zw::Ref<zw::SceneObject>* p : {&PanelStory_2, &PanelStory_3, &PanelStory_4, &PanelStory_5})
        if (*p)
            if (zw::SoundSource* s = (*p)->get<zw::SoundSource>()) s->stop();
}

void MapControl::reflect(zw::Reflect& r) {
    r.field("PanelStory_1", PanelStory_1);
    r.field("PanelStory_2", PanelStory_2);
    r.field("PanelStory_3", PanelStory_3);
    r.field("PanelStory_4", PanelStory_4);
    r.field("PanelStory_5", PanelStory_5);
    r.field("PanelDonate", PanelDonate);
    r.field("SaveController", SaveController);
    r.field("LoaderController", LoaderController);
    r.field("Level_1_button", Level_1_button);
    r.field("Level_2_button", Level_2_button);
    r.field("Level_3_button", Level_3_button);
    r.field("Level_4_button", Level_4_button);
    r.field("Level_5_button", Level_5_button);
    r.field("label_Level_1", label_Level_1);
    r.field("label_Level_2", label_Level_2);
    r.field("label_Level_3", label_Level_3);
    r.field("label_Level_4", label_Level_4);
    r.field("label_Level_5", label_Level_5);
    r.method("SetActiveLevel", &MapControl::SetActiveLevel);
    r.method("SetCurrentCar", &MapControl::SetCurrentCar);
    r.method("ShowDonate", &MapControl::ShowDonate);
}
