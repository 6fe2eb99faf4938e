// What both runners share: how long to run and why a run stopped.
#pragma once

#include <cstdint>
#include <functional>

namespace zw {

class FrameDriver;
class World;

struct RunLimits {
    std::int64_t frames = -1;     // stop after this many frames; -1 = no limit
    float fixedDt = 1.0f / 60.0f; // seconds per frame; 0 = measured real time (desktop only)
};

struct RunResult {
    enum class Stop { FrameLimit, Quit, Driver };
    Stop stop = Stop::Quit;
    std::int64_t frames = 0; // frames run
};

// The frame loop both runners share. Stops before a frame on the frame limit, App::quit() or the
// driver's beforeFrame, and after one on its afterFrame. `prepare` runs just before each
// world.frame() and returns that frame's time in seconds: the desktop shows the last picture
// and measures real time there.
RunResult runFrames(World& world, FrameDriver* driver, std::int64_t frameLimit,
                    const std::function<float(std::int64_t frame)>& prepare);
// One turn of runFrames' loop, for a loop that someone else drives (the browser's): runs at most
// one frame, counts it in `result`, and returns false with `result.stop` set once the run stops.
bool runOneFrame(World& world, FrameDriver* driver, std::int64_t frameLimit,
                 const std::function<float(std::int64_t frame)>& prepare, RunResult& result);

} // namespace zw
