#include "game/garage/GarageColdStart.h"

#include "engine/core/World.h"
#include "game/profile/SaveControl.h"

void GarageColdStart::onStart() {
    // The scene of the run's first frame: nothing has loaded the player's progress yet.
    if (world().time().frameCount > 1 || !SaveController) return;
    if (auto* saver = SaveController->get<SaveControl>()) saver->LoadPlayer();
}

void GarageColdStart::reflect(zw::Reflect& r) { r.field("SaveController", SaveController); }
