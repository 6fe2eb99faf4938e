#include "engine/app/Runner.h"

#include "engine/app/FrameDriver.h"
#include "engine/core/World.h"
#include "engine/io/App.h"

namespace zw {

RunResult runFrames(World& world, FrameDriver* driver, std::int64_t frameLimit,
                    const std::function<float(std::int64_t frame)>& prepare) {
    RunResult result;
    while (true) {
        if (frameLimit >= 0 && result.frames >= frameLimit) {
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
        world.frame(prepare(result.frames));
        ++result.frames;
        if (driver && !driver->afterFrame(world)) {
            result.stop = RunResult::Stop::Driver;
            break;
        }
    }
    return result;
}

} // namespace zw
