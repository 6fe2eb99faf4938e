/*
 * Eases a value toward a target in steps of dt, with the caller carrying the velocity from call to
 * call.
 */
#include "engine/math/Mathf.h"

namespace zw {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    const float st = std::max(0.0001f, smoothTime);
    const float w = 2.0f / st;
    const float x = w * dt;
    // Approximates exp(-x) with a polynomial; x = 0 gives 1, meaning no decay.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float c = current - target;
    const float to = target;
    const float m = maxSpeed * st;
    c = clamp(c, -m, m);
    target = current - c;
    const float t = (velocity + w * c) * dt;
    velocity = (velocity - w * t) * e;
    float out = target + (c + t) * e;
    // Never overshoot the original target.
    if ((to - current > 0.0f) == (out > to)) {
        out = to;
        velocity = dt > 0.0f ? (out - to) / dt : 0.0f;
    }
    return out;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    // Moves the target to the nearest equivalent angle: from 350 to 10 the difference is 20, so it
    // becomes 370. The result can therefore pass 360.
    target = current + deltaAngle(current, target);
    return smoothDamp(current, target, velocity, smoothTime, dt, maxSpeed);
}

} // namespace zw
