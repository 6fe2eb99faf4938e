// What a car sounds like as it drives: the engine note, whose pitch and loudness follow the
// speed and the gas, and a skid while the tyres slide sideways (the NO2 nozzles carry their own
// roar). Each source is an optional setting on the car template, looped and started with the
// car; both fall silent behind a pause (the game time nearly stopped), and the engine when the
// car is not driving (on the garage stand, broken or overheated).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/sound/SoundSource.h"

class CarPhysicsControl;

class CarSounds : public zw::Component {
    ZW_COMPONENT(CarSounds)
public:
    zw::Ref<zw::SoundSource> engine;
    zw::Ref<zw::SoundSource> skid;
    float idlePitch = 0.7f, topPitch = 1.9f; // engine pitch at rest and at the top speed
    float idleVolume = 0.25f, fullVolume = 0.8f;
    float gasPitch = 0.15f;   // the note rises this much more while the gas is held
    float skidFrom = 0.12f;   // sideways slip (radians) where the skid starts to be heard
    float skidFull = 0.35f;   // and where it is at full volume
    float skidVolume = 0.6f;
    float smoothing = 8;      // how fast pitch and volume follow, per second

    // The engine's pitch and volume for a speed (a fraction of the top speed) and the gas.
    void engineNote(float speedFraction, bool gas, float& pitch, float& volume) const;
    // The skid's volume for the largest sideways slip of a grounded wheel.
    float skidLevel(float slip) const;

    void onStart() override;
    void onUpdate() override;
    void onDisable() override;
    void reflect(zw::Reflect& r) override;

private:
    void follow(const zw::Ref<zw::SoundSource>& s, float pitch, float volume, float dt);

    zw::Ref<CarPhysicsControl> car_;
};
