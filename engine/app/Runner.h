// What both runners share: how long to run and why a run stopped.
#pragma once

#include <cstdint>

namespace zw {

struct RunLimits {
    std::int64_t frames = -1;     // stop after this many frames; -1 = no limit
    float fixedDt = 1.0f / 60.0f; // seconds per frame; 0 = measured real time (desktop only)
};

struct RunResult {
    enum class Stop { FrameLimit, Quit, Driver };
    Stop stop = Stop::Quit;
    std::int64_t frames = 0; // frames run
};

} // namespace zw
