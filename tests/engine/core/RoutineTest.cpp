/*
 * Checks how a World drives the coroutines that a component starts. The first stretch runs inside
 * startRoutine, later ones run from frame(), and a routine ends by finishing, by being stopped, or
 * when its object is switched off or destroyed. Runner's coroutines log what they reach, mostly
 * with the frame number, while routineCount shows whether the World still holds them.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace zw;

namespace {

class Runner : public Component {
    ZW_COMPONENT(Runner)
public:
    std::vector<std::string> log;

    // The tag is taken by value, so the coroutine keeps its own copy across suspensions; a
    // reference to the caller's temporary would dangle after the first one.
    Routine frames(std::string tag, int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back(tag + std::to_string(i) + "@" + std::to_string(world().time().frameCount));
            co_await nextFrame();
        }
        log.push_back(tag + "end@" + std::to_string(world().time().frameCount));
    }
    Routine seconds(float s) {
        co_await waitSeconds(s);
        log.push_back("waited@" + std::to_string(world().time().frameCount));
    }
    Routine selfStop() {
        log.push_back("before");
        // Stops the very coroutine that is executing. It runs on to the co_await below and must
        // not be resumed after that.
        stopAllRoutines();
        co_await nextFrame();
        log.push_back("never");
    }
};

} // namespace

TEST(Routine, RunsAtOnceThenOncePerFrame) {
    World w;
    auto& r = w.create("r").add<Runner>();
    r.startRoutine("f", r.frames("a", 2));
    EXPECT_EQ(r.log, (std::vector<std::string>{"a0@0"}));
    w.frame(0.1f);
    w.frame(0.1f);
    w.frame(0.1f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"a0@0", "a1@1", "aend@2"}));
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST(Routine, WaitSecondsUsesGameTime) {
    World w;
    w.time().scale = 0.5f;
    auto& r = w.create("r").add<Runner>();
    r.startRoutine("s", r.seconds(1.0f));
    for (int i = 0; i < 7; ++i) w.frame(0.25f); // 0.875 game seconds
    EXPECT_TRUE(r.log.empty());
    // The eighth frame brings game time to 8 × 0.25 × 0.5 = 1.0, which floats hold exactly, so the
    // wait ends on this frame.
    w.frame(0.25f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"waited@8"}));
}

TEST(Routine, StopByNameAndOnSwitchOff) {
    World w;
    auto& o = w.create("r");
    auto& r = o.add<Runner>();
    r.startRoutine("a", r.frames("a", 100));
    r.startRoutine("b", r.frames("b", 100));
    w.frame(0.1f);
    r.stopRoutine("a");
    w.frame(0.1f);
    // One entry from the start and one from the first frame; the stop came before the second.
    EXPECT_EQ(std::count_if(r.log.begin(), r.log.end(), [](auto& s) { return s[0] == 'a'; }), 2);
    EXPECT_EQ(w.routineCount(), 1u);
    o.setActive(false);
    EXPECT_EQ(w.routineCount(), 0u);
    o.setActive(true);
    w.frame(0.1f);
    EXPECT_EQ(w.routineCount(), 0u); // not restarted
}

TEST(Routine, StoppingItselfWhileRunningIsSafe) {
    World w;
    auto& r = w.create("r").add<Runner>();
    r.startRoutine("x", r.selfStop());
    w.frame(0.1f);
    w.frame(0.1f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"before"}));
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST(Routine, EndsWithItsComponent) {
    World w;
    auto& o = w.create("r");
    auto& r = o.add<Runner>();
    r.startRoutine("a", r.frames("a", 100));
    w.destroy(o);
    // destroy takes effect at the end of a frame, so one has to run before the count can drop.
    w.frame(0.1f);
    EXPECT_EQ(w.routineCount(), 0u);
}
