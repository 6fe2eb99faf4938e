// The desktop runner on a real window. Needs a display (./check provides one through Xvfb).
#include <gtest/gtest.h>

#include <chrono>

#include "engine/app/DesktopRunner.h"
#include "engine/core/World.h"

namespace zw {
namespace {

// Without vsync a real-time run must not spin: each frame waits out one display refresh. A
// lower bound only, so a slow machine cannot fail it.
TEST(DesktopRunner, RealTimeFramesAreHeldToTheDisplayWithoutVsync) {
    if (!DesktopRunner::displayAvailable()) GTEST_SKIP() << "no display";
    DesktopRunner desktop;
    std::string err;
    ASSERT_TRUE(desktop.open(WindowOptions{}, err)) << err;
    if (desktop.vsync()) GTEST_SKIP() << "this display has vsync, which paces the frames itself";
    ASSERT_GT(desktop.framePeriod(), 0.0);

    World world;
    RunLimits limits;
    limits.frames = 11;
    limits.fixedDt = 0;
    const auto start = std::chrono::steady_clock::now();
    const RunResult r = desktop.run(world, nullptr, limits);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.frames, 11);
    EXPECT_GE(took, 10 * desktop.framePeriod() * 0.95);
}

} // namespace
} // namespace zw
