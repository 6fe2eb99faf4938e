// Loads the progress file when the garage is the first scene of the run (started straight into
// the garage, as a test or a developer does), before the garage's own save at start could
// overwrite the player's file with the start-up values. Arriving from another scene it does
// nothing: a race's gains are only in memory until the garage saves them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class GarageColdStart : public zw::Component {
    ZW_COMPONENT(GarageColdStart)
public:
    static constexpr int executionOrder = -50; // before GarageControl (0) saves

    zw::Ref<zw::SceneObject> SaveController; // carries SaveControl

    void onStart() override;
    void reflect(zw::Reflect& r) override;
};
