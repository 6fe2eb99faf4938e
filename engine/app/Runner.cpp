/*
 * Runs frames one at a time and notes why the run ended. The count lives in the caller's result,
 * so an outside loop can take single turns.
 */
#include "engine/app/Runner.h"

#include "engine/app/FrameDriver.h"
#include "engine/core/World.h"
#include "engine/io/App.h"

namespace zw {

bool runOneFrame(World& world, FrameDriver* driver, std::int64_t frameLimit,
                 const std::function<float(std::int64_t frame)>& prepare, RunResult& result) {
    // Checked first, so a limit of 0 stops before the driver is asked for input.
    if (frameLimit >= 0 && result.frames >= frameLimit) {
        result.stop = RunResult::Stop::FrameLimit;
        return false;
    }
    if (App::quitRequested()) {
        result.stop = RunResult::Stop::Quit;
        return false;
    }
    if (driver && !driver->beforeFrame(world)) {
        result.stop = RunResult::Stop::Driver;
        return false;
    }
    world.frame(prepare(result.frames));
    ++result.frames;
    // The frame is already counted here, so a stop by afterFrame includes it.
    if (driver && !driver->afterFrame(world)) {
        result.stop = RunResult::Stop::Driver;
        return false;
    }
    return true;
}

RunResult runFrames(World& world, FrameDriver* driver, std::int64_t frameLimit,
                    const std::function<float(std::int64_t frame)>& prepare) {
    RunResult result;
    while (runOneFrame(world, driver, frameLimit, prepare, result)) {
    }
    return result;
}

} // namespace zw
