// What every track object does the same way when the car knocks it down: a sound that varies a
// little from hit to hit, the car's loss of speed, and the layer for things that are down.
#pragma once

namespace zw {
class Random;
class RigidBody;
class SoundSource;
} // namespace zw

// Plays `source` with a volume in [volumeLo, volumeHi], a pitch in [0.6, 1.4] and a stereo pan
// in [−0.5, 0.5], drawn from `random` in that order (so a seeded run sounds the same every
// time). Without a source nothing is drawn or played.
void playWithVariation(zw::SoundSource* source, zw::Random& random, float volumeLo, float volumeHi);

// Multiplies the car's velocity by `factor` (not clamped); nothing without a body.
void slowCar(zw::RigidBody* car, float factor);

// Knocked-down zombies and broken boxes move here, so the car stops meeting them.
inline constexpr int kKnockedDownLayer = 10;
