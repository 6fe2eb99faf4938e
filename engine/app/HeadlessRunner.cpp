/*
 * Runs the shared frame loop with one constant frame time, so no clock is read.
 */
#include "engine/app/HeadlessRunner.h"

namespace zw {

RunResult HeadlessRunner::run(World& world, FrameDriver* driver, RunLimits limits) {
    const float dt = limits.fixedDt > 0 ? limits.fixedDt : 1.0f / 60.0f;
    return runFrames(world, driver, limits.frames, [dt](std::int64_t) { return dt; });
}

} // namespace zw
