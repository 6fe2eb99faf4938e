#pragma once

#include <cstdint>

namespace zw {

// How RigidBody::addForce reads its vector.
enum class ForceMode : std::int32_t {
    Force = 0,          // newtons, spread over the step (mass matters)
    Acceleration = 1,   // units/s², spread over the step (mass ignored)
    Impulse = 2,        // newton-seconds, all at once (mass matters)
    VelocityChange = 3, // units/s, all at once (mass ignored)
};

} // namespace zw
