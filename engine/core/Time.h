#pragma once

#include <cstdint>

namespace zw {

// The world's clock. Game code reads it; the World advances it once per frame.
struct Time {
    float delta = 0;              // game seconds this frame (0.02 inside physics steps)
    float unscaledDelta = 0;      // real seconds this frame, capped at maxDelta
    float fixedDelta = 0.02f;     // seconds per physics step, in game time
    float scale = 1;              // game-time scale; 0.0001 pauses without special cases
    float now = 0;                // game seconds since the world started
    float unscaledNow = 0;        // real seconds since the world started (capped per frame)
    float maxDelta = 1.0f / 3.0f; // longest frame the game ever sees
    std::uint64_t frameCount = 0; // frames begun so far
    bool inPhysicsStep = false;
    float accumulator = 0;        // game time not yet spent on physics steps
};

} // namespace zw
