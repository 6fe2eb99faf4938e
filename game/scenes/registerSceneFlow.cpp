/*
 * Adds this folder's components to the type registry in one call; a new component needs both its
 * include here and a place in the list.
 */
#include "engine/core/TypeRegistry.h"
#include "game/scenes/LoaderControl.h"
#include "game/scenes/MusicController.h"
#include "game/scenes/SceneLoader.h"
#include "game/scenes/SplashController.h"
#include "game/scenes/StartGame.h"
#include "game/scenes/Test.h"
#include "game/scenes/TestGroundControl.h"
#include "game/scenes/TitleScreen.h"

void registerSceneFlowTypes(zw::TypeRegistry& r) {
    r.add<TitleScreen, LoaderControl, SceneLoader, SplashController, StartGame, MusicController, Test,
          TestGroundControl>();
}
