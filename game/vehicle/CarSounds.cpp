/*
 * Each frame the car's state becomes a target pitch and volume for the engine source and a target
 * volume for the skid source, and both sources are eased toward those targets. onStart finds the
 * car and sets both sources looping at volume 0, so onUpdate only shapes sounds that are already
 * running. The present levels live in the sources themselves: follow reads them back each frame
 * and moves them on.
 */
#include "game/vehicle/CarSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicle/CarInputControl.h"
#include "game/vehicle/CarPhysicsControl.h"

namespace {
constexpr float kPausedScale = 0.01f; // below this the game is behind a pause or a result screen
}

void CarSounds::engineNote(float speedFraction, bool gas, float& pitch, float& volume) const {
    const float f = std::clamp(speedFraction, 0.0f, 1.2f);
    // With the default settings, half speed with the gas held gives pitch 0.7 + 1.2 × 0.5 + 0.15 =
    // 1.45 and volume 0.25 + 0.55 × (0.3 + 0.4) = 0.635.
    pitch = idlePitch + (topPitch - idlePitch) * f + (gas ? gasPitch : 0.0f);
    volume = std::min(fullVolume, idleVolume + (fullVolume - idleVolume) * (0.6f * std::min(f, 1.0f) + (gas ? 0.4f : 0)));
}

float CarSounds::skidLevel(float slip) const {
    // An empty or reversed range would divide by zero or flip the ramp, so the skid becomes a
    // plain on/off step.
    if (skidFull <= skidFrom) return slip >= skidFrom ? skidVolume : 0;
    return skidVolume * std::clamp((std::fabs(slip) - skidFrom) / (skidFull - skidFrom), 0.0f, 1.0f);
}

void CarSounds::onStart() {
    car_ = get<CarPhysicsControl>();
    for (const auto* s : {&engine, &skid})
        if (*s) {
            (*s)->loop = true;
            (*s)->volume = 0;
            if (!(*s)->playing()) (*s)->play();
        }
}

void CarSounds::onDisable() {
    for (const auto* s : {&engine, &skid})
        if (*s) (*s)->stop();
}

void CarSounds::follow(const zw::Ref<zw::SoundSource>& s, float pitch, float volume, float dt) {
    if (!s) return;
    // The exponential makes the easing independent of the frame rate: at smoothing 8, a 1/60 s
    // frame covers about 12% of the gap.
    const float k = 1 - std::exp(-smoothing * dt);
    s->pitch += (pitch - s->pitch) * k;
    s->volume += (volume - s->volume) * k;
    // Easing only nears 0, so the tail is cut to real silence.
    if (s->volume < 0.005f) s->volume = 0;
}

void CarSounds::onUpdate() {
    CarPhysicsControl* car = car_.get();
    const zw::Time& t = world().time();
    const float dt = t.unscaledDelta;
    if (!car || t.scale < kPausedScale) {
        // Silenced at once, not eased; after the pause the volumes climb again from 0.
        for (const auto* s : {&engine, &skid})
            if (*s) (*s)->volume = 0;
        return;
    }
    const bool running = car->controlIsActive && !car->isBroken && !car->isOverheated;
    const CarInputControl* in = car->carInputControl.get();
    const bool gas = running && in && in->isGas;
    const zw::RigidBody* body = car->carRigidbody.get();
    const float speed = body ? body->velocity().magnitude() : 0.0f;
    const float top = car->maxVelocity > 0 ? car->maxVelocity : 1.0f;
    float pitch = 1, volume = 0;
    engineNote(speed / top, gas, pitch, volume);
    // Off the road (the garage stand) and once the engine is dead, the car is quiet.
    follow(engine, pitch, running ? volume : 0.0f, dt);

    float slip = 0;
    for (const auto& w : car->wheelColliders)
        if (w && w->grounded()) slip = std::max(slip, std::fabs(w->groundHit().sidewaysSlip));
    follow(skid, 1, speed > 3 ? skidLevel(slip) : 0.0f, dt);
}

void CarSounds::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, engine, skid, idlePitch, topPitch, idleVolume, fullVolume, gasPitch, skidFrom, skidFull,
              skidVolume, smoothing);
}
