// The desktop runner on a real window. Needs a display (./check provides one through Xvfb).
#include <gtest/gtest.h>

#include <chrono>

#include "engine/app/DesktopRunner.h"
#include "engine/core/World.h"
#include "engine/io/App.h"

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

// The game's wish for the 3D view's scale wins; without one the runner's own: the command line's
// scale, or the window's pixel ratio (1 here) up to the cap.
TEST(DesktopRunner, TheRenderScaleIsTheGamesWishOrTheRunnersOwn) {
    DesktopRunner desktop;
    desktop.setAutomaticRenderScale(0.6f);
    App::setRenderScale(0);
    EXPECT_FLOAT_EQ(desktop.renderScaleNow(), 0.6f) << "the command line's";
    App::setRenderScale(0.75f);
    EXPECT_FLOAT_EQ(desktop.renderScaleNow(), 0.75f) << "the game's";
    App::setRenderScale(7);
    EXPECT_FLOAT_EQ(desktop.renderScaleNow(), 1.0f) << "never past the drawable";
    App::setRenderScale(0);
    if (!DesktopRunner::displayAvailable()) GTEST_SKIP() << "no display";
    std::string err;
    ASSERT_TRUE(desktop.open(WindowOptions{}, err)) << err;
    desktop.setAutomaticRenderScale(1, 0.5f);
    EXPECT_FLOAT_EQ(desktop.renderScaleNow(), 0.5f) << "a pixel ratio of 1 held to a cap of 0.5";
    desktop.setAutomaticRenderScale(1, 2);
    EXPECT_FLOAT_EQ(desktop.renderScaleNow(), 1.0f);
}

} // namespace
} // namespace zw
