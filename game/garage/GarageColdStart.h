// Loads the progress file when its scene is the first of the run (the garage or a level started
// straight from the command line, as a test or a developer does), before the scene's own saves
// could overwrite the player's file with the start-up values, and before a level spawns the
// player's car. Arriving from another scene it does nothing: the progress is already loaded.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class GarageColdStart : public zw::Component {
    ZW_COMPONENT(GarageColdStart)
public:
    static constexpr int executionOrder = -50; // before GarageControl and RaceControl (0)

    zw::Ref<zw::SceneObject> SaveController; // carries SaveControl

    void onStart() override;
    void reflect(zw::Reflect& r) override;
};
