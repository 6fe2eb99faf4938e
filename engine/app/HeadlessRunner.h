// HeadlessRunner: frames at a fixed frame time, no window, until the frame limit, App::quit()
// or the driver says stop. Deterministic: the same inputs give the same frames.
#pragma once

#include "engine/app/FrameDriver.h"
#include "engine/app/Runner.h"

namespace zw {

class World;

class HeadlessRunner {
public:
    // A zero or negative fixedDt falls back to 1/60.
    RunResult run(World& world, FrameDriver* driver, RunLimits limits);
};

} // namespace zw
