// ParticleEffect: sprays short-lived particles from its object along its forward, inside a
// cone, drawn as camera-facing squares that fade from startColor to endColor. Simulated in
// game time in onUpdate, with or without a renderer, so playing() is honest headless too.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace zw {

class ParticleEffect : public Component {
    ZW_COMPONENT(ParticleEffect)
public:
    float rate = 20;          // particles per second while playing
    float lifetime = 1;       // seconds each particle lives
    float speed = 2;          // units per second at birth
    float size = 0.3f;        // units across
    float endSize = 1;        // size at the end of a life, as a fraction of `size`
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float gravity = 0;        // units per second² pulling down (negative lifts, as for smoke)
    float coneAngle = 25;     // degrees between the forward and the widest direction
    bool looping = true;      // else emission stops after `duration`
    float duration = 1;       // seconds of emission when not looping
    bool playOnCreate = true; // starts whenever the effect is switched on
    std::int32_t maxParticles = 500;
    // Puffs that meet the ground fade out along it instead of being cut off in a hard line,
    // and sit no deeper than a third of their size in it (needs the renderer's ground probe).
    bool softGround = false;

    struct Particle {
        Vec3 position, velocity;
        float age = 0;
    };

    // Starts emitting; does nothing while already playing (so asking every frame is fine).
    void play();
    // Stops emitting; particles already out live their lives.
    void stop();
    // From play() until stop(), or for a one-shot effect until its emission is over and its
    // last particle has died.
    bool playing() const { return playing_; }
    // Sends out `count` particles now, playing or not.
    void emit(int count);
    // Removes every live particle.
    void clear() { particles_.clear(); }

    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t particleCount() const { return particles_.size(); }
    Color colorAt(const Particle& p) const;
    float sizeAt(const Particle& p) const;
    // Advances the effect by `dt` seconds (onUpdate does this with the frame time).
    void simulate(float dt);

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    void reflect(Reflect& r) override;

private:
    float random01();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0;    // seconds since play()
    float emitCarry_ = 0;   // fraction of a particle owed to the next frame
    std::uint32_t rng_ = 0;
};

} // namespace zw
