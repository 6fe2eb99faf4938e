/*
 * Hides its own object, then passes the scene name to the first SceneLoader found in the world;
 * without one the request ends in a log line.
 */
#include "game/scenes/StartGame.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/scenes/SceneLoader.h"

void StartGame::startGame() {
    object().setActive(false);
    if (SceneLoader* loader = world().findFirst<SceneLoader>()) loader->loadScene(sceneToLoad);
    else zw::log("StartGame: no SceneLoader in the loaded scenes");
}

void StartGame::reflect(zw::Reflect& r) {
    r.field("sceneToLoad", sceneToLoad);
    r.method("startGame", &StartGame::startGame);
}
