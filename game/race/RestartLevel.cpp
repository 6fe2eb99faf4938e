/*
 * Asks the scene manager to load the active scene again by name; without a scene manager or an
 * active name it only logs, and the world stays as it was.
 */
#include "game/race/RestartLevel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

void RestartLevel::restartLevel() {
    auto* scenes = world().system<zw::SceneManager>();
    if (!scenes || scenes->activeName().empty()) {
        zw::log("RestartLevel: no scene is being played; nothing to restart");
        return;
    }
    const std::string name = scenes->activeName(); // copied: the load replaces what it names
    scenes->load(name);
}

void RestartLevel::reflect(zw::Reflect& r) { r.method("restartLevel", &RestartLevel::restartLevel); }
