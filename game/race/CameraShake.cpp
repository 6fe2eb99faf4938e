#include "game/race/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/race/RaceControl.h"
#include "game/vehicle/CarPhysicsControl.h"

void CameraShake::onLateUpdate() {
    const float dt = world().time().delta;
    zw::SceneObject* car = nullptr;
    if (RaceController)
        if (auto* race = RaceController->get<RaceControl>()) car = race->currentCar.get();
    auto* sim = car ? car->get<CarPhysicsControl>() : nullptr;
    if (sim) {
        auto* body = car->get<zw::RigidBody>();
        const float speed = body ? body->velocity().magnitude() : 0;
        if (watched_.get() == car) {
            // A new car (the race started or restarted) is no hit: only changes from here on are.
            const float hpLost = std::max(0.0f, lastHp_ - sim->hp);
            const float speedLost = std::max(0.0f, lastSpeed_ - speed - speedLossFloor);
            amplitude = std::min(maxShake, amplitude + hpLost * shakePerHitPoint + speedLost * shakePerSpeedLoss);
        }
        watched_ = car;
        lastHp_ = sim->hp;
        lastSpeed_ = speed;
    }
    amplitude *= std::exp(-decay * dt);
    if (amplitude < 1e-3f) {
        amplitude = 0;
        // At rest: set once, so a still camera costs its Transform nothing.
        if (transform().localPosition() != zw::Vec3{}) transform().setLocalPosition({});
        return;
    }
    // Two sines out of step, so the view jolts about rather than swinging on a line.
    const float t = world().time().now * frequency * 6.2831853f;
    transform().setLocalPosition({amplitude * std::sin(t), amplitude * 0.7f * std::sin(1.37f * t + 1.1f), 0});
}

void CameraShake::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, RaceController, shakePerHitPoint, shakePerSpeedLoss, speedLossFloor, maxShake, decay,
              frequency, amplitude);
}
