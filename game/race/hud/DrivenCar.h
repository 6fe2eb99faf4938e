// The car a race-screen instrument shows: whatever the race controller is driving right now,
// looked up afresh at every refresh so a car spawned or destroyed meanwhile is never held.
#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"
#include "game/race/RaceControl.h"
#include "game/vehicle/CarPhysicsControl.h"

namespace hud {

// The race controller on a designer's setting, or null when the setting is empty.
inline RaceControl* raceControlOn(const zw::Ref<zw::SceneObject>& holder) {
    return holder ? holder->get<RaceControl>() : nullptr;
}

inline CarPhysicsControl* carPhysics(const zw::Ref<RaceControl>& race) {
    return race ? race->drivenCarPhysics() : nullptr;
}

inline zw::RigidBody* carBody(const zw::Ref<RaceControl>& race) {
    if (!race || !race->currentCar) return nullptr;
    return race->currentCar->get<zw::RigidBody>();
}

// Speed in world units per second, 0 without a car.
inline float carSpeed(const zw::Ref<RaceControl>& race) {
    zw::RigidBody* body = carBody(race);
    return body ? body->velocity().magnitude() : 0.0f;
}

} // namespace hud
