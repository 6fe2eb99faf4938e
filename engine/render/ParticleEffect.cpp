/*
 * Simulates a cone-shaped spray of particles on the CPU. onEnable() may call play(), and
 * onUpdate() passes the frame time to simulate(), which first ages, moves and drops particles and
 * then lets emit() add new ones, so a fresh particle spends its first frame at the origin with age
 * 0. Emission and live particles are separate state: stop() leaves particles flying, while
 * onDisable() removes them.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace zw {

namespace {
std::uint32_t nextSeed() {
    // Seeds follow creation order, so headless runs stay repeatable without touching the
    // world's random sequence that game code draws from.
    static std::atomic<std::uint32_t> n{0};
    // The low bit is forced on because random01() reads 0 as "not seeded yet", and an xorshift
    // state of 0 would stay 0.
    return 0x9E3779B9u * (++n) | 1u;
}
} // namespace

float ParticleEffect::random01() {
    if (rng_ == 0) rng_ = nextSeed();
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits over 2^24 fit a float exactly, so the result lies in [0, 1) and never rounds
    // up to 1.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleEffect::play() {
    if (playing_) return;
    playing_ = true;
    playTime_ = 0;
    emitCarry_ = 0;
}

void ParticleEffect::stop() { playing_ = false; }

void ParticleEffect::emit(int count) {
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Quat rot = t.rotation();
    const float cone = clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad;
    const auto cap = static_cast<std::size_t>(std::max<std::int32_t>(maxParticles, 0));
    for (int i = 0; i < count && particles_.size() < cap; ++i) {
        // Uniform over the spherical cap of the cone.
        const float cosT = 1.0f - random01() * (1.0f - std::cos(cone));
        const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        const float phi = random01() * 2.0f * kPi;
        const Vec3 dir = rot * Vec3{sinT * std::cos(phi), sinT * std::sin(phi), cosT};
        particles_.push_back({origin, dir * speed, 0});
    }
}

Color ParticleEffect::colorAt(const Particle& p) const {
    return Color::lerp(startColor, endColor, lifetime > 0 ? p.age / lifetime : 1.0f);
}

float ParticleEffect::sizeAt(const Particle& p) const {
    return size * lerp(1.0f, endSize, lifetime > 0 ? p.age / lifetime : 1.0f);
}

void ParticleEffect::simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move the live ones; drop those past their lifetime.
    const Vec3 fall{0, -gravity * dt, 0};
    // Survivors slide down in place; out never passes i, so no unread particle is overwritten and
    // the order is kept.
    std::size_t out = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= lifetime) continue;
        p.velocity += fall;
        p.position += p.velocity * dt;
        particles_[out++] = p;
    }
    particles_.resize(out);

    if (!playing_) return;
    playTime_ += dt;
    // playTime_ - dt is when this frame began. With duration 1, a 0.1 s frame starting at 0.95
    // still emits, for 0.05 s.
    const bool emitting = looping || playTime_ - dt < duration;
    if (emitting && rate > 0) {
        // A one-shot effect emits only for the part of this frame inside its duration.
        const float span = looping ? dt : std::min(dt, std::max(0.0f, duration - (playTime_ - dt)));
        // At rate 20 and 0.02 s frames each step adds 0.4; the third reaches 1.2, emits one and
        // carries 0.2.
        emitCarry_ += rate * span;
        const int due = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(due);
        emit(due);
    }
    // Tested after emission, so particles born in this frame keep a one-shot effect playing.
    if (!looping && playTime_ >= duration && particles_.empty()) playing_ = false;
}

void ParticleEffect::onEnable() {
    if (playOnCreate) play();
}

void ParticleEffect::onDisable() {
    playing_ = false;
    particles_.clear();
}

void ParticleEffect::onUpdate() { simulate(world().time().delta); }

void ParticleEffect::reflect(Reflect& r) {
    r.field("rate", rate);
    r.field("lifetime", lifetime);
    r.field("speed", speed);
    r.field("size", size);
    r.field("endSize", endSize);
    r.field("startColor", startColor);
    r.field("endColor", endColor);
    r.field("gravity", gravity);
    r.field("coneAngle", coneAngle);
    r.field("looping", looping);
    r.field("duration", duration);
    r.field("playOnCreate", playOnCreate);
    r.field("maxParticles", maxParticles);
    r.field("softGround", softGround);
}

} // namespace zw
