// Scalar helpers shared by the engine and the game. Angles are in degrees unless a name says
// otherwise.
#pragma once

#include <algorithm>
#include <cmath>

namespace zw {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

constexpr float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
// sign(0) is +1, so a stopped car counts as moving forward.
constexpr float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
// t mapped into [0, length): repeat(-1, 360) is 359.
inline float repeat(float t, float length) {
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Goes 0 → length → 0 as t runs over 2·length.
inline float pingPong(float t, float length) {
    return length - std::fabs(repeat(t, length * 2.0f) - length);
}
// Shortest signed difference between two angles, in (-180, 180].
inline float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
// Round to nearest, halves to the even neighbour (2.5 → 2, 3.5 → 4).
inline float roundHalfEven(float v) { return std::nearbyint(v); }
inline int roundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline bool approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}

// Critically damped spring toward target. `velocity` is the caller's state; `smoothTime` is the
// rough time to reach the target; `maxSpeed` caps the speed (infinity for none).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = INFINITY);
// Same, on angles in degrees, taking the shorter way round.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                      float maxSpeed = INFINITY);

} // namespace zw
