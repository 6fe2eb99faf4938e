// Shakes the race camera when the car takes a hit. It sits on the object that carries the
// Camera, a child of the object the race camera control moves, and sets only that child's local
// position: the follow above it stays exactly as it is. A hit is hit points lost since the last
// frame, or a sudden loss of speed (a wall, a barricade); the shake grows with the hit, up to a
// ceiling, and dies away by itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class CameraShake : public zw::Component {
    ZW_COMPONENT(CameraShake)
public:
    zw::Ref<zw::SceneObject> RaceController; // carries RaceControl, whose currentCar is watched
    float shakePerHitPoint = 0.12f;  // units of shake per hit point lost in one frame
    float shakePerSpeedLoss = 0.03f; // units of shake per unit/s of speed lost beyond speedLossFloor
    float speedLossFloor = 3;        // speed lost in one frame below which nothing shakes (braking, bumps)
    float maxShake = 0.6f;           // the largest offset, in units
    float decay = 5;                 // how fast the shake dies: its size falls by e every 1/decay s
    float frequency = 17;            // shakes per second

    float amplitude = 0; // the shake's size now, in units

    void onLateUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    zw::Ref<zw::SceneObject> watched_; // the car the last frame saw
    float lastHp_ = 0;
    float lastSpeed_ = 0;
};
