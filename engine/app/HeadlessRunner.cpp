#include "engine/app/HeadlessRunner.h"

#include "engine/core/World.h"
#include "engine/io/App.h"

namespace zw {

RunResult HeadlessRunner::run(World& world, FrameDriver* driver, RunLimits limits) {
    const float dt = limits.fixedDt > 0 ? limits.fixedDt : 1.0f / 60.0f;
    RunResult result;
    while (true) {
        if (limits.frames >= 0 && result.frames >= limits.frames) {
            result.stop = RunResult::Stop::FrameLimit;
            break;
        }
        if (App::quitRequested()) {
            result.stop = RunResult::Stop::Quit;
            break;
        }
        if (driver && !driver->beforeFrame(world)) {
            result.stop = RunResult::Stop::Driver;
            break;
        }
        world.frame(dt);
        ++result.frames;
        if (driver && !driver->afterFrame(world)) {
            result.stop = RunResult::Stop::Driver;
            break;
        }
    }
    return result;
}

} // namespace zw
