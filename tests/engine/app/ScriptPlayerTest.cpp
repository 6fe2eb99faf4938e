/*
 * Plays scripts in a real World and checks frame by frame what its components saw. Harness puts a
 * ScriptedInputBackend behind the world's Input; ScriptPlayer drives that backend while
 * HeadlessRunner steps the frames, and a probe component records the input at each update for the
 * test to read afterwards. Frames are counted from 1, as in the world's frameCount. Object lookup
 * and screenshots are callbacks faked by the tests, so no UI toolkit or window is needed. The quit
 * flag and the log are shared between tests, so they are cleared where a leftover would change the
 * result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/ScriptPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInputBackend.h"
#include "engine/io/App.h"

namespace zw {
namespace {

// What one frame's components saw of the input.
struct Seen {
    std::uint64_t frame;
    bool right, mouseDown, mousePressed, mouseReleased;
    Vec2 mouse;
    std::size_t touches;
    // These describe the first touch only and stay false when there is none.
    bool touchBegan, touchEnded;
};

class InputProbe : public Component {
    ZW_COMPONENT(InputProbe)
public:
    // Not owned, and written to without a check, so it must be set before the first frame runs.
    std::vector<Seen>* out = nullptr;
    void onUpdate() override {
        Input& in = Input::of(world());
        Seen s{world().time().frameCount, in.held(Key::Right), in.mouseHeld(), in.mousePressed(),
               in.mouseReleased(), in.mousePosition(), in.touchCount(), false, false};
        if (in.touchCount()) {
            s.touchBegan = in.touches()[0].began;
            s.touchEnded = in.touches()[0].ended;
        }
        out->push_back(s);
    }
};

// Switches the world to another scene at the end of a given frame, as the scene manager would.
class SceneSwitcher : public System {
public:
    SceneSwitcher(std::uint64_t atFrame, std::string name) : at_(atFrame), name_(std::move(name)) {}
    void endFrame(World& w) override {
        // This comes after the frame's updates: with at_ 5 the old scene's components still see
        // frame 5 and are gone in frame 6.
        if (w.time().frameCount == at_) w.switchScene(name_, 1, {});
    }

private:
    std::uint64_t at_;
    std::string name_;
};

// The probe keeps a pointer to seen and the player a reference to the backend, so a Harness must
// stay where it was built.
struct Harness {
    World world;
    ScriptedInputBackend* script = nullptr;
    std::vector<Seen> seen;

    Harness() {
        // A quit left over from an earlier test would otherwise end this run early.
        App::clearQuit();
        auto b = std::make_unique<ScriptedInputBackend>();
        // Taken before the move below leaves b empty. Input owns the backend from then on; script
        // only borrows it.
        script = b.get();
        world.addSystem<Input>(std::move(b));
        world.create("Probe").add<InputProbe>().out = &seen;
    }
    // Runs a script from its JSON text at 1/60 s per frame.
    RunResult play(const char* json, UiLocator locate = {}, Screenshotter shoot = {}, std::int64_t frames = 1000,
                   bool stopWhenDone = true) {
        AutomationScript s;
        std::string error;
        EXPECT_TRUE(parseScript(json, s, error)) << error;
        // Kept as a member so that a test can ask for status, failure and position after the run.
        player = std::make_unique<ScriptPlayer>(std::move(s), *script, std::move(locate), std::move(shoot));
        player->setStopWhenDone(stopWhenDone);
        // The frame limit, 1000 unless a test sets it, ends a script that would never finish by
        // itself.
        return HeadlessRunner().run(world, player.get(), {frames, 1.0f / 60.0f});
    }
    // Frame 1 is element 0. A frame that was not recorded throws instead of reading stray memory.
    // The match holds as long as the probe has run in every frame from the first.
    const Seen& at(std::uint64_t frame) const { return seen.at(frame - 1); }
    std::unique_ptr<ScriptPlayer> player;
};

// A locator that knows one button's centre.
UiLocator buttonAt(const std::string& name, Vec2 centre) {
    // The name is captured by value because the locator is called long after this function's
    // argument is gone. An empty result means the object exists but has no place on screen.
    return [name, centre](World&, SceneObject& obj) -> std::optional<Vec2> {
        if (obj.name() == name) return centre;
        return std::nullopt;
    };
}

TEST(ScriptPlayer, HoldForFramesThenRelease) {
    Harness h;
    const RunResult r = h.play(R"([{"wait": 2}, {"hold": "Right", "frames": 3}, {"wait": 2}])");
    EXPECT_EQ(h.player->status(), ScriptPlayer::Status::Finished);
    EXPECT_EQ(r.stop, RunResult::Stop::Driver);
    // 2 + 3 + 2 frames, with Right down in frames 3 to 5.
    ASSERT_EQ(r.frames, 7);
    const std::vector<bool> expected = {false, false, true, true, true, false, false};
    for (std::uint64_t f = 1; f <= 7; ++f) EXPECT_EQ(h.at(f).right, expected[f - 1]) << "frame " << f;
}

TEST(ScriptPlayer, HoldWithoutFramesLastsUntilRelease) {
    Harness h;
    h.play(R"([{"hold": "Right"}, {"wait": 3}, {"release": "Right"}, {"wait": 1}])");
    // Only the waits take time, 3 + 1 frames. The open-ended hold and the release act at once, so
    // Right is down from frame 1 and already up in frame 4.
    ASSERT_EQ(h.seen.size(), 4u);
    EXPECT_TRUE(h.at(1).right && h.at(3).right);
    EXPECT_FALSE(h.at(4).right);
}

TEST(ScriptPlayer, ClickIsDownThenUpAtTheCentre) {
    Harness h;
    h.world.create("StartButton");
    h.play(R"([{"click": "StartButton"}, {"wait": 1}])", buttonAt("StartButton", {300, 200}));
    EXPECT_EQ(h.player->status(), ScriptPlayer::Status::Finished) << h.player->failure();
    // A click takes two frames, one down and one up, and the wait adds the third.
    ASSERT_EQ(h.seen.size(), 3u);
    EXPECT_TRUE(h.at(1).mousePressed);
    EXPECT_EQ(h.at(1).mouse, Vec2(300, 200));
    EXPECT_FALSE(h.at(1).mouseReleased);
    EXPECT_TRUE(h.at(2).mouseReleased);
    EXPECT_FALSE(h.at(2).mouseDown);
    EXPECT_EQ(h.at(2).mouse, Vec2(300, 200));
}

TEST(ScriptPlayer, PressHoldsForFrames) {
    Harness h;
    h.world.create("BtnGas");
    h.play(R"([{"press": "BtnGas", "frames": 4}])", buttonAt("BtnGas", {50, 60}));
    // Four frames down and one more for the release.
    ASSERT_EQ(h.seen.size(), 5u);
    for (std::uint64_t f = 1; f <= 4; ++f) EXPECT_TRUE(h.at(f).mouseDown) << "frame " << f;
    EXPECT_TRUE(h.at(5).mouseReleased);
}

TEST(ScriptPlayer, ClickWaitsForTheObjectToAppear) {
    Harness h;
    struct Spawner : System {
        void endFrame(World& w) override {
            // Created after frame 3's updates, so frame 4 is the first in which the player can
            // find it, and the press lands in that same frame.
            if (w.time().frameCount == 3) w.create("Late");
        }
    };
    h.world.addSystem<Spawner>();
    h.play(R"([{"click": "Late", "within": 10}])", buttonAt("Late", {1, 1}));
    EXPECT_EQ(h.player->status(), ScriptPlayer::Status::Finished) << h.player->failure();
    EXPECT_TRUE(h.at(4).mousePressed);
}

TEST(ScriptPlayer, FailingStepsSayWhatTheyWaitedFor) {
    struct Case {
        const char* what;
        const char* script;
        bool withLocator;
        const char* failure;
        std::int64_t frames; // frames run before the run stopped
    };
    // The frame counts follow from the limits: the first row waits 1 frame and then searches for
    // 5, so it stops after 6. "Probe" is the Harness's own object, which the locator for "Other"
    // cannot place. Without a locator a press fails before any frame runs, hence 0.
    const std::vector<Case> cases = {
        {"missing object", R"([{"wait": 1}, {"click": "Nope", "within": 5}])", true,
         "step 2 (click \"Nope\"): no active object named \"Nope\" within 5 frames", 6},
        {"object without a rectangle", R"([{"click": "Probe", "within": 2}])", true,
         "step 1 (click \"Probe\"): \"Probe\" has no rectangle on screen within 2 frames", 2},
        {"no UI toolkit", R"([{"press": "Probe", "frames": 3}])", false,
         "step 1 (press \"Probe\" for 3 frames): clicking needs the UI toolkit", 0},
        {"scene never comes", R"([{"waitScene": "Menu", "within": 4}])", false,
         "step 1 (waitScene \"Menu\" within 4 frames): still in \"\" after 4 frames", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        const RunResult r = h.play(c.script, c.withLocator ? buttonAt("Other", {0, 0}) : UiLocator{});
        EXPECT_EQ(h.player->status(), ScriptPlayer::Status::Failed);
        // Only the start of the message is fixed; more detail may follow it.
        EXPECT_EQ(h.player->failure().rfind(c.failure, 0), 0u) << h.player->failure();
        EXPECT_EQ(r.stop, RunResult::Stop::Driver);
        EXPECT_EQ(r.frames, c.frames);
    }
}

TEST(ScriptPlayer, WaitSceneFinishesOnTheFrameAfterTheSwitch) {
    Harness h;
    h.world.addSystem<SceneSwitcher>(5, "Menu");
    h.play(R"([{"waitScene": "Menu", "within": 20}, {"hold": "Right", "frames": 1}])");
    EXPECT_EQ(h.player->status(), ScriptPlayer::Status::Finished) << h.player->failure();
    // The probe went with the old scene; frame 6 ran with Right held, and the run ended there.
    EXPECT_EQ(h.world.time().frameCount, 6u);
    EXPECT_EQ(h.seen.size(), 5u);
}

TEST(ScriptPlayer, TapIsATouchDownThenUp) {
    Harness h;
    h.play(R"([{"tap": [100, 100]}, {"wait": 1}])");
    ASSERT_EQ(h.seen.size(), 3u);
    EXPECT_EQ(h.at(1).touches, 1u);
    EXPECT_TRUE(h.at(1).touchBegan);
    // The lifted finger is still listed in the frame that reports its end and is gone in the next.
    EXPECT_TRUE(h.at(2).touchEnded);
    EXPECT_EQ(h.at(3).touches, 0u);
    EXPECT_TRUE(h.at(1).mouseDown) << "the platform's mouse copy of the finger";
}

// What one frame saw of the controller, the typed text and the Right key.
struct PadSeen {
    float leftX, rightTrigger;
    bool start, right;
    std::string text;
};

class PadProbe : public Component {
    ZW_COMPONENT(PadProbe)
public:
    std::vector<PadSeen>* out = nullptr;
    void onUpdate() override {
        const Input& in = Input::of(world());
        out->push_back({in.padAxis(PadAxis::LeftX), in.padAxis(PadAxis::RightTrigger), in.padHeld(PadButton::Start),
                        in.held(Key::Right), in.text()});
    }
};

// A pad step with frames lets its controls go after them, one without leaves them set; a type
// step is one frame's text; a release step with frames waits them out before the next step.
TEST(ScriptPlayer, PadTypeAndReleaseKeepTheirFrames) {
    Harness h;
    std::vector<PadSeen> seen;
    h.world.create("PadProbe").add<PadProbe>().out = &seen;
    // The steps add up to 8 frames: 2 for the first pad step, 1 for the wait, 1 for the text, 1
    // for the next wait, 2 for the release and 1 for the last hold. The second pad step and the
    // open-ended hold take none, so they show in the frame of the step after them.
    h.play(R"([{"pad": {"LeftX": -0.5, "Start": 1}, "frames": 2}, {"pad": {"RightTrigger": 1}}, {"wait": 1},
               {"type": "Ada"}, {"hold": "Right"}, {"wait": 1}, {"release": "Right", "frames": 2},
               {"hold": "Right", "frames": 1}])");
    EXPECT_EQ(h.player->status(), ScriptPlayer::Status::Finished) << h.player->failure();
    struct Frame {
        float leftX, rightTrigger;
        bool start, right;
        const char* text;
    };
    const std::vector<Frame> expected = {
        {-0.5f, 0, true, false, ""}, {-0.5f, 0, true, false, ""}, // the first pad step's two frames
        {0, 1, false, false, ""},                                 // let go; the trigger stays set
        {0, 1, false, false, "Ada"},  {0, 1, false, true, ""},    // typed; Right held
        {0, 1, false, false, ""},     {0, 1, false, false, ""},   // released, and its two frames
        {0, 1, false, true, ""},                                  // the next step only then
    };
    // Stops here on a mismatch, since the loop indexes both lists together.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_FLOAT_EQ(seen[i].leftX, expected[i].leftX);
        EXPECT_FLOAT_EQ(seen[i].rightTrigger, expected[i].rightTrigger);
        EXPECT_EQ(seen[i].start, expected[i].start);
        EXPECT_EQ(seen[i].right, expected[i].right);
        EXPECT_EQ(seen[i].text, expected[i].text);
    }
}

TEST(ScriptPlayer, ScreenshotAfterTheFrameIsDrawn) {
    Harness h;
    std::vector<std::pair<std::string, std::uint64_t>> shots;
    auto shoot = [&](World& w, const std::string& path, std::string&) {
        // Records the frame in which each shot was taken. Each screenshot step takes a frame, so
        // after two waited frames the shots fall in frames 3 and 4.
        shots.emplace_back(path, w.time().frameCount);
        return true;
    };
    h.play(R"([{"wait": 2}, {"screenshot": "a.png"}, {"screenshot": "b.png"}])", {}, shoot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0], std::make_pair(std::string("a.png"), std::uint64_t{3}));
    EXPECT_EQ(shots[1], std::make_pair(std::string("b.png"), std::uint64_t{4}));

    Harness failing;
    // A callback that returns false fails the step, and the text it wrote becomes the end of the
    // failure message.
    failing.play(R"([{"screenshot": "c.png"}])", {}, [](World&, const std::string&, std::string& e) {
        e = "disk full";
        return false;
    });
    EXPECT_EQ(failing.player->failure(), "step 1 (screenshot \"c.png\"): disk full");
}

TEST(ScriptPlayer, HeadlessScreenshotIsLoggedAndSkipped) {
    // The log is shared, so an older line could otherwise satisfy the check below.
    Log::clear();
    Harness h;
    // No screenshot callback is passed. Unlike a click without a locator, this step is skipped and
    // the script goes on.
    h.play(R"([{"screenshot": "x.png"}, {"wait": 1}])");
    EXPECT_EQ(h.player->status(), ScriptPlayer::Status::Finished);
    EXPECT_TRUE(Log::contains("screenshot \"x.png\" skipped"));
}

TEST(ScriptPlayer, EndStopsEvenWhenThePlayerWouldPlayOn) {
    Harness h;
    // The last argument keeps the run going after a script is done, so only the "end" step can
    // stop it here. It takes no frame, and the hold after it never starts.
    RunResult r = h.play(R"([{"wait": 2}, "end", {"hold": "Right", "frames": 5}])", {}, {}, 100, false);
    EXPECT_EQ(r.frames, 2);
    EXPECT_EQ(h.player->status(), ScriptPlayer::Status::Finished);

    Harness on;
    r = on.play(R"([{"wait": 2}])", {}, {}, 10, false);
    EXPECT_EQ(r.stop, RunResult::Stop::FrameLimit) << "without end the game goes on after the script";
    EXPECT_EQ(r.frames, 10);
}

TEST(ScriptPlayer, FrameLimitCutsARunningScript) {
    Harness h;
    const RunResult r = h.play(R"([{"wait": 50}])", {}, {}, 10);
    EXPECT_EQ(r.stop, RunResult::Stop::FrameLimit);
    EXPECT_EQ(h.player->status(), ScriptPlayer::Status::Running);
    EXPECT_EQ(h.player->where(), "step 1 (wait 50 frames)");
}

class Quitter : public Component {
    ZW_COMPONENT(Quitter)
public:
    void onUpdate() override {
        // Asked for in the middle of frame 3, which still completes and counts, so the run reports
        // 3 frames.
        if (world().time().frameCount == 3) App::quit();
    }
};

TEST(HeadlessRunner, StopsOnQuit) {
    App::clearQuit();
    World w;
    w.create("Q").add<Quitter>();
    // With no driver and -1 for no frame limit, the quit is the only thing that ends this run.
    const RunResult r = HeadlessRunner().run(w, nullptr, {-1, 0.05f});
    EXPECT_EQ(r.stop, RunResult::Stop::Quit);
    EXPECT_EQ(r.frames, 3);
    // Three frames of 0.05 s.
    EXPECT_FLOAT_EQ(w.time().now, 0.15f);
    // Leaves the flag clear for whichever test runs next.
    App::clearQuit();
}

} // namespace
} // namespace zw
