// The digital speed read-out: the car's speed × 4, rounded, refreshed every physics step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/race/RaceControl.h"

class SpeedmeterScript : public zw::Component {
    ZW_COMPONENT(SpeedmeterScript)
public:
    float velocity = 0; // last speed read, world units per second
    zw::Ref<zw::SceneObject> raceControlObject;
private:
    zw::Ref<RaceControl> raceConrol;

public:
    // What the dashboard shows for a speed in world units per second; the speed needle samples
    // the same figure, so the needle is a smoothed copy of the number.
    static float shownSpeed(float velocity) { return velocity * 4.0f; }

    void onStart() override;
    void onPhysicsStep() override;
    void reflect(zw::Reflect& r) override;
};
