/*
 * StartRace switches the loading panel on, starts a background load of BuildNumber and hands the
 * operation to a routine that rewrites the label once a frame until the load is done.
 */
#include "game/garage/GarageRaceStart.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace {

zw::Routine showProgress(std::shared_ptr<zw::SceneLoadOperation> op, zw::Ref<zw::TextLabel> text) {
    while (!op->done) {
        // Progress is scaled so that 0.9 reads as 100%. Rounding matters: 0.6 gives 67, where a
        // plain cast would give 66.
        if (text) text->text = "Loading " + std::to_string(static_cast<int>(std::lround(op->progress / 0.9f * 100))) + "%";
        co_await zw::nextFrame();
    }
}

} // namespace

void GarageRaceStart::StartRace() {
    if (loading_) return; // a second press must not start a second load
    loading_ = true;
    world().time().scale = 1;
    if (LoadingPanel) LoadingPanel->setActive(true);
    std::shared_ptr<zw::SceneLoadOperation> op = zw::SceneManager::of(world()).loadInBackground(BuildNumber);
    if (op) startRoutine("loading", showProgress(op, LoadingText));
}

void GarageRaceStart::reflect(zw::Reflect& r) {
    r.field("BuildNumber", BuildNumber);
    r.field("LoadingPanel", LoadingPanel);
    r.field("LoadingText", LoadingText);
    r.method("StartRace", &GarageRaceStart::StartRace);
}
