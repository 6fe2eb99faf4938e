// What every track object does the same way when the car knocks it down: a sound that varies a
// little from hit to hit, the car's loss of speed, and the layer for things that are down.
#pragma once

namespace zw {
class Random;
class RigidBody;
class SceneObject;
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
// The limbs of a knocked-down figure, each a body of its own below the figure's: they meet the
// ground and each other, but neither the car nor the figure's own box, which stands where they
// are and would push them apart (and keep them awake) every step they lie inside it.
inline constexpr int kLimbLayer = 11;
// The object and everything below it on one layer.
void setLayerBelow(zw::SceneObject& o, int layer);
// What is left of a knocked-down thing: the object on the knocked-down layer and everything below
// it on the limbs' layer, so no part meets the car again, and shrinking away during the last `fadeTime` of its `lifetime` (unless it already
// carries a FadeAway).
void becomeDebris(zw::SceneObject& o, float lifetime, float fadeTime);
