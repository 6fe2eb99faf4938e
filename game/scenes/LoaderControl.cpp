#include "game/scenes/LoaderControl.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/App.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/profile/LevelCatalogue.h"
#include "game/profile/PlayerInfo.h"

int LoaderControl::hintIndex(zw::Random& random, std::size_t count) {
    if (count == 0) return -1;
    return random.range(0, static_cast<int>(count)); // every hint, the last one too
}

// Stretches 0 to 0.9 over the whole slider: 0.45 gives 0.5, 0.9 gives 1, and the clamp holds
// anything beyond at 1.
float LoaderControl::sliderValue(float progress) { return zw::clamp01(progress / 0.9f); }

void LoaderControl::LoadScene(std::int32_t sceneIndex) {
    zw::SceneManager* scenes = world().system<zw::SceneManager>();
    if (!scenes) {
        zw::log("LoaderControl: no scene manager; scene " + std::to_string(sceneIndex) + " not loaded");
        return;
    }
    std::shared_ptr<zw::SceneLoadOperation> op = scenes->loadInBackground(sceneIndex);
    // Set before the routine starts, because loading compares its own operation with this one to
    // see whether it is still the current load.
    latest_ = op;
    if (loadingPanel) loadingPanel->setActive(true);
    if (MessageText) {
        const int i = hintIndex(world().random(), Messages.size());
        // An empty list yields −1, and the label then keeps the text it had.
        if (i >= 0) MessageText->text = Messages[static_cast<std::size_t>(i)];
    }
    // A load ends any pause.
    world().time().scale = 1;
    startRoutine("loading", loading(std::move(op)));
}

void LoaderControl::LoadCurrentLevel() {
    if (const LevelInfo* level = levelOfScene(PlayerInfo::ACTIVE_LEVEL_SCENENUMBER))
        if (level->comingSoon) return;
    LoadScene(PlayerInfo::ACTIVE_LEVEL_SCENENUMBER);
}

void LoaderControl::QuitGame() { zw::App::quit(); }

void LoaderControl::OpenLink(std::string link) { zw::App::openLink(link); }

// Takes the pointer by value, so the routine's own copy keeps the operation alive across frames
// even after latest_ has moved on to another load.
zw::Routine LoaderControl::loading(std::shared_ptr<zw::SceneLoadOperation> op) {
    while (op && !op->done) {
        if (slider)
            if (zw::Slider* s = slider->get<zw::Slider>()) s->setValue(sliderValue(op->progress));
        co_await zw::nextFrame();
    }
    // A second press replaces the load: the newer routine carries on with the panel.
    if (op != latest_) co_return;
    // A failed load (the scene manager logs why) switches nothing: without this the player
    // would sit behind the loading panel for good.
    if (op && !op->error.empty() && loadingPanel) loadingPanel->setActive(false);
    stopAllRoutines();
}

void LoaderControl::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, loadingPanel, slider, MessageText, Messages);
    ZW_METHODS(r, LoaderControl, LoadScene, LoadCurrentLevel, QuitGame, OpenLink);
}
