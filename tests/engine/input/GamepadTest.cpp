// Game controllers drive through the keys they stand for: the same held keys, with edges only
// where the merged state of keyboard and controllers changes.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInputBackend.h"

namespace zw {
namespace {

// Script calls only queue or set up input; the tests read the result from input after frame() has
// run, so each check sees the state as of the latest frame.
struct PadWorld : ::testing::Test {
    World world;
    ScriptedInputBackend* script = nullptr;
    Input* input = nullptr;
    PadWorld() {
        auto backend = std::make_unique<ScriptedInputBackend>();
        // Must be taken before the move below, which leaves backend null. From then on the world's
        // Input holds the backend, so script is a borrowed pointer and is not to be deleted here.
        script = backend.get();
        input = &world.addSystem<Input>(std::move(backend));
    }
    void frame() { world.frame(1.0f / 60.0f); }
};

TEST_F(PadWorld, EachDrivingControlHoldsItsKeyAndLetsGo) {
    struct Case {
        const char* what;
        bool axis;
        // Kept as int so that one table can hold both PadAxis and PadButton values; axis decides
        // which type it is cast back to.
        int control;
        // Used by axis rows alone. Button rows go down and up through the bool, so their 1 has no
        // effect.
        float value;
        Key key; // Key::Unknown: nothing held
    } cases[] = {
        {"right trigger is gas", true, int(PadAxis::RightTrigger), 1, Key::Up},
        {"a light touch of the trigger is nothing", true, int(PadAxis::RightTrigger), 0.2f, Key::Unknown},
        {"A is gas", false, int(PadButton::A), 1, Key::Up},
        {"left trigger reverses", true, int(PadAxis::LeftTrigger), 0.6f, Key::Down},
        {"B reverses", false, int(PadButton::B), 1, Key::Down},
        {"stick left", true, int(PadAxis::LeftX), -0.8f, Key::Left},
        {"stick right", true, int(PadAxis::LeftX), 0.8f, Key::Right},
        {"a stick near the middle is nothing", true, int(PadAxis::LeftX), 0.4f, Key::Unknown},
        {"D-pad left", false, int(PadButton::DpadLeft), 1, Key::Left},
        {"D-pad right", false, int(PadButton::DpadRight), 1, Key::Right},
        {"X is NO2", false, int(PadButton::X), 1, Key::Space},
        {"a shoulder is NO2", false, int(PadButton::RightShoulder), 1, Key::Space},
        {"the other shoulder too", false, int(PadButton::LeftShoulder), 1, Key::Space},
        {"Start is the menu key", false, int(PadButton::Start), 1, Key::Escape},
        {"Y drives nothing", false, int(PadButton::Y), 1, Key::Unknown},
    };
    // Each row is checked against all six keys, so a control that also pressed a second key would
    // fail. For Key::Unknown rows no k matches, which means none of the six may be held.
    const Key all[] = {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space, Key::Escape};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto set = [&](bool on) {
            if (c.axis) script->padAxis(static_cast<PadAxis>(c.control), on ? c.value : 0);
            else script->padButton(static_cast<PadButton>(c.control), on);
        };
        set(true);
        // One frame per change, because pressed() is an edge: after a second frame held() would
        // still match but pressed() would not.
        frame();
        for (Key k : all) {
            EXPECT_EQ(input->held(k), k == c.key) << static_cast<int>(k);
            EXPECT_EQ(input->pressed(k), k == c.key);
        }
        set(false);
        // Returning the control to rest also prepares the next row, since the cases share one
        // world and a key left down would spoil its pressed() check.
        frame();
        for (Key k : all) {
            EXPECT_FALSE(input->held(k));
            EXPECT_EQ(input->released(k), k == c.key);
        }
    }
}

TEST_F(PadWorld, KeyboardAndControllerHoldTheSameKeyWithoutDoubleEdges) {
    script->hold(Key::Up);
    // This frame uses up the keyboard's own down edge, so a pressed() after the next frame could
    // come from the controller alone.
    frame();
    script->padButton(PadButton::A, true);
    frame();
    EXPECT_TRUE(input->held(Key::Up));
    EXPECT_FALSE(input->pressed(Key::Up)) << "already held by the keyboard";
    script->release(Key::Up);
    frame();
    EXPECT_TRUE(input->held(Key::Up)) << "the controller still holds it";
    EXPECT_FALSE(input->released(Key::Up));
    script->padButton(PadButton::A, false);
    frame();
    EXPECT_FALSE(input->held(Key::Up));
    EXPECT_TRUE(input->released(Key::Up));
    // With both sources gone nothing pushes the axis, so it reads 0.
    EXPECT_EQ(input->axisRaw("Vertical"), 0);
}

TEST_F(PadWorld, TwoControllersAndUnpluggingOneLetsGoOfWhatItHeld) {
    // The last argument is the controller's id. No separate plug-in call is made: one input from
    // each of 7 and 9 is enough for padCount() to reach 2.
    script->padAxis(PadAxis::RightTrigger, 1, 7);
    script->padButton(PadButton::DpadLeft, true, 9);
    frame();
    EXPECT_EQ(input->padCount(), 2u);
    EXPECT_TRUE(input->held(Key::Up) && input->held(Key::Left));
    // Asked without an id, the axis still reads controller 7's value, although controller 9 has
    // not moved its trigger.
    EXPECT_FLOAT_EQ(input->padAxis(PadAxis::RightTrigger), 1);
    // No trigger release is scripted, so the release edge checked below can come from the removal
    // alone.
    script->unplugPad(7);
    frame();
    EXPECT_FALSE(input->held(Key::Up)) << "a pulled cable does not leave the gas down";
    EXPECT_TRUE(input->released(Key::Up));
    EXPECT_TRUE(input->held(Key::Left));
    EXPECT_EQ(input->padCount(), 1u);
    // Plugged back in, it is a fresh controller with nothing held.
    script->padButton(PadButton::B, true, 7);
    frame();
    EXPECT_TRUE(input->held(Key::Down));
    // Id 7 had its trigger at 1 when it was unplugged; Up staying off shows that the old value did
    // not return with the id.
    EXPECT_FALSE(input->held(Key::Up));
}

TEST_F(PadWorld, StickValuesAreClampedAndTheSteeringAxisFollowsTheStick) {
    // Far outside the range -1 to 1: it must read as -1, which in turn holds Left and gives a raw
    // Horizontal of -1.
    script->padAxis(PadAxis::LeftX, -5);
    frame();
    EXPECT_FLOAT_EQ(input->padAxis(PadAxis::LeftX), -1);
    EXPECT_EQ(input->axisRaw("Horizontal"), -1);
}

TEST_F(PadWorld, FocusLossIsReportedForOneFrame) {
    frame();
    EXPECT_FALSE(input->focusLost());
    script->loseFocus();
    frame();
    EXPECT_TRUE(input->focusLost());
    // No event ends the focus loss; running another frame is what clears the flag.
    frame();
    EXPECT_FALSE(input->focusLost());
}

} // namespace
} // namespace zw
