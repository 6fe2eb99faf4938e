#include "game/profile/MapControl.h"

#include <iterator>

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

MapControl::LevelControls MapControl::controlsOf(const LevelInfo& level) {
    using M = MapControl;
    static const struct {
        zw::Ref<zw::SceneObject> M::*story;
        zw::Ref<zw::Button> M::*button;
        zw::Ref<zw::SceneObject> M::*label;
    } controls[] = {
#define ZW_MAP_LEVEL(n, ...) {&M::PanelStory_##n, &M::Level_##n##_button, &M::label_Level_##n},
        ZW_LEVEL_NUMBERS(ZW_MAP_LEVEL, ~)
#undef ZW_MAP_LEVEL
    };
    static_assert(std::size(controls) == kLevelCount);
    const auto& c = controls[&level - levelCatalogue().data()];
    return {this->*c.story, this->*c.button, this->*c.label};
}

void MapControl::onStart() {
    // The first level is always open: its button and label are left as the scene has them.
    for (const LevelInfo& level : levelCatalogue()) {
        if (level.number == 1) continue;
        const LevelControls c = controlsOf(level);
        if (c.button) c.button->interactable = *level.available;
        if (c.label) c.label->setActive(*level.available);
    }
    save();
}

void MapControl::SetActiveLevel(std::int32_t SceneNumber) {
    PlayerInfo::ACTIVE_LEVEL_SCENENUMBER = SceneNumber;
    save();
    // A level never raced tells its story first; the panel's own button goes on to the garage.
    if (const LevelInfo* level = levelOfScene(PlayerInfo::ACTIVE_LEVEL_SCENENUMBER))
        if (*level->lastProgress == 0.0f) {
            if (const zw::Ref<zw::SceneObject>& story = controlsOf(*level).story) story->setActive(true);
            return;
        }
    if (LoaderController)
        if (BackgroundLoader* loader = LoaderController->get<BackgroundLoader>()) loader->LoadScene(kGarageScene);
}

void MapControl::SetCurrentCar(std::int32_t carID) {
    // Only a car the player has unlocked can be picked: a pick never unlocks a car, nor locks
    // one that was earned (the Truck after level 4).
    if (carIsAvailable(static_cast<CarType>(carID)))
        PlayerInfo::CURRENT_CAR = static_cast<CarType>(carID);
    save();
}

void MapControl::ShowDonate() {
    if (PanelDonate) PanelDonate->setActive(true);
    // The story panels' voice-overs stop; the first panel's is left as it is.
    for (const LevelInfo& level : levelCatalogue()) {
        if (level.number == 1) continue;
        if (const zw::Ref<zw::SceneObject>& story = controlsOf(level).story)
            if (zw::SoundSource* s = story->get<zw::SoundSource>()) s->stop();
    }
}

void MapControl::reflect(zw::Reflect& r) {
#define ZW_REFLECT_STORY(n, ...) r.field("PanelStory_" #n, PanelStory_##n);
#define ZW_REFLECT_BUTTON(n, ...) r.field("Level_" #n "_button", Level_##n##_button);
#define ZW_REFLECT_LABEL(n, ...) r.field("label_Level_" #n, label_Level_##n);
    ZW_LEVEL_NUMBERS(ZW_REFLECT_STORY, ~)
    ZW_FIELDS(r, PanelDonate, SaveController, LoaderController);
    ZW_LEVEL_NUMBERS(ZW_REFLECT_BUTTON, ~)
    ZW_LEVEL_NUMBERS(ZW_REFLECT_LABEL, ~)
#undef ZW_REFLECT_STORY
#undef ZW_REFLECT_BUTTON
#undef ZW_REFLECT_LABEL
    ZW_METHODS(r, MapControl, SetActiveLevel, SetCurrentCar, ShowDonate);
}
