/*
 * Feeds scripted events into an Input system and checks what a game would read from it after each
 * frame. Calls on the script queue up and become visible with the next world.frame(), so the tests
 * follow a pattern of script, frame, check. Edges such as pressed and released, typed text and
 * movement deltas belong to a single frame, while held keys, positions and touch ids carry over.
 * One touch test skips the world and hands events straight to apply().
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <set>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInputBackend.h"
#include "engine/input/sdl/SdlInputBackend.h"

namespace zw {
namespace {

// A world whose input comes from a script.
struct ScriptedWorld {
    World world;
    // Not owned here: the backend is handed to the Input system inside world, so both raw pointers
    // are good as long as world lives.
    ScriptedInputBackend* script;
    Input* input;

    ScriptedWorld() {
        auto backend = std::make_unique<ScriptedInputBackend>();
        // Has to be read before the move below, which leaves the unique_ptr empty.
        script = backend.get();
        input = &world.addSystem<Input>(std::move(backend));
    }
    // Holds exactly `keys` from the next frame on.
    void holdOnly(const std::set<Key>& keys) {
        // Sends just the differences from the last call, so a key kept from one phase to the next
        // gets no second down event.
        for (Key k : held_)
            if (!keys.count(k)) script->release(k);
        for (Key k : keys)
            if (!held_.count(k)) script->hold(k);
        held_ = keys;
    }

private:
    // Knows just the keys set through holdOnly; keys held directly on script are not in it.
    std::set<Key> held_;
};

// ---------------------------------------------------------------------------------------------
// Axes

struct AxisPhase {
    // The exact set held during this phase. An empty set lets go of everything the phase before
    // held.
    std::set<Key> keys;
    int frames;
};
struct AxisCase {
    const char* what;
    const char* axis;
    std::vector<AxisPhase> phases;
    float expected;
    // When false, the axis is read once at the end, which shows that it ramps with the frames and
    // not with the reads.
    bool readEveryFrame = true;
    float timeScale = 1;
};

TEST(InputAxes, RampAndSnap) {
    const float dt = 0.1f; // 0.3 of the axis per frame
    // The axis moves 3 per second and is limited to -1..1. Three frames of Right give 0.9 and one
    // frame of release brings 0.6. Five frames of Right stop at 1, and a first frame of Left then
    // snaps to 0 and moves on to -0.3.
    const std::vector<AxisCase> cases = {
        {"one frame of Right", "Horizontal", {{{Key::Right}, 1}}, 0.3f},
        {"Right ramps to 1 and stops", "Horizontal", {{{Key::Right}, 5}}, 1.0f},
        {"Left ramps to -1", "Horizontal", {{{Key::Left}, 2}}, -0.6f},
        {"D works as Right", "Horizontal", {{{Key::D}, 2}}, 0.6f},
        {"A works as Left", "Horizontal", {{{Key::A}, 1}}, -0.3f},
        {"release ramps back toward 0", "Horizontal", {{{Key::Right}, 3}, {{}, 1}}, 0.6f},
        {"release settles at 0, not past it", "Horizontal", {{{Key::Right}, 5}, {{}, 6}}, 0.0f},
        {"reversal snaps to 0 then ramps", "Horizontal", {{{Key::Right}, 5}, {{Key::Left}, 1}}, -0.3f},
        {"reversal the other way", "Horizontal", {{{Key::A}, 2}, {{Key::D}, 1}}, 0.3f},
        {"opposite keys cancel", "Horizontal", {{{Key::Left, Key::Right}, 3}}, 0.0f},
        {"both held after Right falls back", "Horizontal", {{{Key::Right}, 2}, {{Key::Left, Key::Right}, 1}}, 0.3f},
        {"Up is positive Vertical", "Vertical", {{{Key::Up}, 2}}, 0.6f},
        {"S is negative Vertical", "Vertical", {{{Key::S}, 1}}, -0.3f},
        {"W then Down snaps", "Vertical", {{{Key::W}, 2}, {{Key::Down}, 2}}, -0.6f},
        {"Horizontal keys leave Vertical alone", "Vertical", {{{Key::Right, Key::D}, 3}}, 0.0f},
        {"axis moves on frames nobody reads", "Horizontal", {{{Key::Right}, 2}, {{}, 1}}, 0.3f, false},
        {"real time: a paused game still steers", "Horizontal", {{{Key::Right}, 2}}, 0.6f, true, 0.0001f},
        {"unknown axis reads 0", "Sideways", {{{Key::Right}, 2}}, 0.0f},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedWorld w;
        // Set before the first frame. The near-zero scale must not slow the ramp, because axes run
        // on real time.
        w.world.time().scale = c.timeScale;
        for (const AxisPhase& p : c.phases) {
            w.holdOnly(p.keys);
            for (int i = 0; i < p.frames; ++i) {
                w.world.frame(dt);
                if (c.readEveryFrame) (void)w.input->axis(c.axis);
            }
        }
        // Compared with a tolerance because the value is a sum of float steps such as 0.3 + 0.3.
        EXPECT_NEAR(w.input->axis(c.axis), c.expected, 1e-5f);
    }
}

TEST(InputAxes, RawIsTheHeldDirection) {
    ScriptedWorld w;
    w.holdOnly({Key::Left});
    w.world.frame(0.01f);
    EXPECT_EQ(w.input->axisRaw("Horizontal"), -1.0f);
    // The smoothed axis has moved 0.01 s × 3 per second = 0.03, while the raw one is already at
    // full deflection.
    EXPECT_NEAR(w.input->axis("Horizontal"), -0.03f, 1e-6f);
    w.holdOnly({Key::Left, Key::D});
    w.world.frame(0.01f);
    // Left and D pull in opposite directions, so -1 and +1 cancel out.
    EXPECT_EQ(w.input->axisRaw("Horizontal"), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Keys

TEST(InputKeys, PressHoldReleaseEdges) {
    ScriptedWorld w;
    Input& in = *w.input;
    // Nothing changes in Input yet; the down event is taken in by the next frame.
    w.script->hold(Key::Space);
    w.world.frame(0.016f);
    EXPECT_TRUE(in.held(Key::Space));
    EXPECT_TRUE(in.pressed(Key::Space));
    EXPECT_TRUE(in.anyPressed());
    EXPECT_FALSE(in.released(Key::Space));

    w.world.frame(0.016f);
    EXPECT_TRUE(in.held(Key::Space));
    EXPECT_FALSE(in.pressed(Key::Space)) << "the down edge lasts one frame";
    EXPECT_FALSE(in.anyPressed());

    w.script->hold(Key::Space); // a repeated down while held is no new press
    w.world.frame(0.016f);
    EXPECT_FALSE(in.pressed(Key::Space));

    w.script->release(Key::Space);
    w.world.frame(0.016f);
    EXPECT_FALSE(in.held(Key::Space));
    EXPECT_TRUE(in.released(Key::Space));

    w.world.frame(0.016f);
    EXPECT_FALSE(in.released(Key::Space)) << "the up edge lasts one frame";
}

TEST(InputKeys, TapWithinOneFrameShowsBothEdges) {
    ScriptedWorld w;
    w.script->hold(Key::Return);
    w.script->release(Key::Return);
    w.world.frame(0.016f);
    // Both events arrive in one frame. The edges are kept apart from the held state, so a quick
    // tap is not lost even though the key is already up.
    EXPECT_TRUE(w.input->pressed(Key::Return));
    EXPECT_TRUE(w.input->released(Key::Return));
    EXPECT_FALSE(w.input->held(Key::Return));
}

TEST(InputKeys, AutoRepeatCountsPressesButNoNewEdge) {
    ScriptedWorld w;
    w.script->hold(Key::Backspace);
    w.world.frame(0.016f);
    EXPECT_EQ(w.input->presses(Key::Backspace), 1);
    // A repeat is counted by presses() but sets no pressed edge, which lets text editing react to
    // it while game actions fire once.
    w.script->repeat(Key::Backspace);
    w.script->repeat(Key::Backspace);
    w.world.frame(0.016f);
    // Two repeats and no fresh down in this frame. The first press was counted in the frame before
    // and does not add up to 3.
    EXPECT_EQ(w.input->presses(Key::Backspace), 2);
    EXPECT_FALSE(w.input->pressed(Key::Backspace));
    EXPECT_TRUE(w.input->held(Key::Backspace));
    w.world.frame(0.016f);
    EXPECT_EQ(w.input->presses(Key::Backspace), 0);
}

TEST(InputKeys, ReleaseOfAKeyNeverHeldIsNoEdge) {
    ScriptedWorld w;
    // The key was up already, so the event changes no state and must not leave an up edge.
    w.script->release(Key::Escape);
    w.world.frame(0.016f);
    EXPECT_FALSE(w.input->released(Key::Escape));
}

TEST(InputKeys, NamesAndSdlCodes) {
    struct Case { const char* name; int sdl; Key key; };
    const std::vector<Case> cases = {
        {"Left", SDLK_LEFT, Key::Left},   {"up", SDLK_UP, Key::Up},           {"Space", SDLK_SPACE, Key::Space},
        {"escape", SDLK_ESCAPE, Key::Escape}, {"Return", SDLK_RETURN, Key::Return},
        {"Backspace", SDLK_BACKSPACE, Key::Backspace}, {"a", SDLK_a, Key::A}, {"Z", SDLK_z, Key::Z},
        {"W", SDLK_w, Key::W},            {"0", SDLK_0, Key::Num0},           {"9", SDLK_9, Key::Num9},
        {"F12", SDLK_F12, Key::F12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyFromName(c.name), c.key);
        EXPECT_EQ(keyFromSdl(c.sdl), c.key);
        // Goes through the key's own name and compares keys, not strings, because lookup ignores
        // case: "up" and "escape" would not come back letter for letter.
        EXPECT_EQ(keyFromName(keyName(c.key)), c.key);
    }
    EXPECT_EQ(keyFromName("Jump"), Key::Unknown);
    EXPECT_EQ(keyFromName(""), Key::Unknown);
    // A key SDL knows but Input has no entry for maps to Unknown, as an unmatched name does.
    EXPECT_EQ(keyFromSdl(SDLK_CAPSLOCK), Key::Unknown);
}

// ---------------------------------------------------------------------------------------------
// Mouse, touches, text

TEST(InputMouse, ButtonsPositionAndReleaseEdge) {
    ScriptedWorld w;
    Input& in = *w.input;
    w.script->moveMouse({100, 50});
    w.world.frame(0.016f);
    EXPECT_EQ(in.mousePosition(), Vec2(100, 50));
    // The mouse starts at (0, 0), so the first move counts in full as delta.
    EXPECT_EQ(in.mouseDelta(), Vec2(100, 50));
    EXPECT_FALSE(in.mouseHeld());

    w.script->mouseDown({110, 60});
    w.world.frame(0.016f);
    EXPECT_TRUE(in.mouseHeld());
    EXPECT_TRUE(in.mousePressed());
    EXPECT_FALSE(in.mouseHeld(MouseButton::Right));
    // The press carries a position of its own: from (100, 50) to (110, 60) is (10, 10), with no
    // separate move event.
    EXPECT_EQ(in.mouseDelta(), Vec2(10, 10));

    w.world.frame(0.016f);
    EXPECT_TRUE(in.mouseHeld());
    EXPECT_FALSE(in.mousePressed());
    EXPECT_EQ(in.mouseDelta(), Vec2(0, 0));

    w.script->mouseUp({120, 60});
    w.world.frame(0.016f);
    EXPECT_FALSE(in.mouseHeld());
    EXPECT_TRUE(in.mouseReleased());
    EXPECT_EQ(in.mousePosition(), Vec2(120, 60));
    w.world.frame(0.016f);
    EXPECT_FALSE(in.mouseReleased());
}

TEST(InputTouches, IdsOrderEdgesAndMouseCopy) {
    ScriptedWorld w;
    Input& in = *w.input;
    // a and b are the backend's handles, used to move or lift a finger. The ids that Input reports
    // are its own, starting at 1.
    const auto a = w.script->touchDown({10, 10});
    const auto b = w.script->touchDown({500, 300});
    w.world.frame(0.016f);
    ASSERT_EQ(in.touchCount(), 2u);
    EXPECT_EQ(in.touches()[0].id, 1);
    EXPECT_EQ(in.touches()[1].id, 2);
    EXPECT_TRUE(in.touches()[0].began && in.touches()[1].began);
    // The first finger holds the mouse button, as the platform does on a touch screen.
    EXPECT_TRUE(in.mouseHeld());
    EXPECT_TRUE(in.mouseFromTouch());
    EXPECT_EQ(in.mousePosition(), Vec2(10, 10));

    w.script->touchMove(b, {520, 290});
    w.world.frame(0.016f);
    ASSERT_EQ(in.touchCount(), 2u);
    EXPECT_FALSE(in.touches()[1].began);
    EXPECT_EQ(in.touches()[1].position, Vec2(520, 290));
    // Stays where the finger went down, while delta covers this frame alone: (520, 290) - (500,
    // 300) = (20, -10).
    EXPECT_EQ(in.touches()[1].pressPosition, Vec2(500, 300));
    EXPECT_EQ(in.touches()[1].delta, Vec2(20, -10));
    EXPECT_EQ(in.touches()[0].delta, Vec2(0, 0));

    w.script->touchUp(a, {12, 10});
    w.world.frame(0.016f);
    ASSERT_EQ(in.touchCount(), 2u) << "a lifted finger is listed for the frame it lifted in";
    EXPECT_TRUE(in.touches()[0].ended);
    EXPECT_TRUE(in.mouseReleased());

    // The lifted finger leaves the list in the coming frame and frees id 1. The new finger takes
    // that id but is listed last, so the order of the list is the order of going down, not of ids.
    const auto c = w.script->touchDown({700, 100});
    w.world.frame(0.016f);
    ASSERT_EQ(in.touchCount(), 2u);
    EXPECT_EQ(in.touches()[0].id, 2) << "still the finger that went down second";
    EXPECT_EQ(in.touches()[1].id, 1) << "the lowest free id is reused";
    EXPECT_EQ(in.touches()[1].position, Vec2(700, 100));
    EXPECT_TRUE(in.mouseHeld()) << "the mouse follows the new first finger";
    ASSERT_NE(in.touchById(1), nullptr);
    EXPECT_EQ(in.touchById(3), nullptr);
    (void)c;
}

TEST(InputTouches, PointersCountEachFingerOnce) {
    ScriptedWorld w;
    Input& in = *w.input;
    w.script->moveMouse({1, 1});
    w.world.frame(0.016f);
    ASSERT_EQ(in.pointers().size(), 1u);
    // Id 0 stands for the mouse; fingers count from 1.
    EXPECT_EQ(in.pointers()[0].pointer.id, 0);

    const auto f = w.script->touchDown({40, 30});
    w.world.frame(0.016f);
    // The finger also drives the mouse position and button, so without filtering one touch would
    // show up twice here.
    auto ps = in.pointers();
    ASSERT_EQ(ps.size(), 1u) << "the mouse copy of the finger is not a second pointer";
    EXPECT_EQ(ps[0].pointer.id, 1);
    EXPECT_TRUE(ps[0].pressed && ps[0].held);

    w.script->touchUp(f, {44, 30});
    w.world.frame(0.016f);
    ps = in.pointers();
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_TRUE(ps[0].released);
    EXPECT_FALSE(ps[0].held);
    EXPECT_EQ(ps[0].pointer.position, Vec2(44, 30));
    EXPECT_EQ(ps[0].pointer.pressPosition, Vec2(40, 30));

    // The lifted finger was still reported in the frame before; now it is gone and the mouse takes
    // its place.
    w.world.frame(0.016f);
    ps = in.pointers();
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0].pointer.id, 0) << "the mouse is a pointer of its own again";

    w.script->mouseDown({5, 5});
    w.script->mouseUp({5, 5});
    w.world.frame(0.016f);
    ps = in.pointers();
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_TRUE(ps[0].pressed && ps[0].released) << "a click inside one frame keeps both edges";
}

TEST(InputTouches, TapWithinOneFrame) {
    ScriptedWorld w;
    const auto f = w.script->touchDown({300, 200});
    w.script->touchUp(f, {300, 200});
    w.world.frame(0.016f);
    ASSERT_EQ(w.input->touchCount(), 1u);
    EXPECT_TRUE(w.input->touches()[0].began);
    EXPECT_TRUE(w.input->touches()[0].ended);
    w.world.frame(0.016f);
    // A finger that came and went in one frame is listed for that frame and dropped in the next,
    // like any lifted one.
    EXPECT_EQ(w.input->touchCount(), 0u);
}

// A backend may repeat a down for a finger that is down (one that missed its up): the finger
// moves, no second one appears.
TEST(InputTouches, ARepeatedDownMovesThatFinger) {
    // No backend and no world: apply() takes the events directly, so backend ids and their order
    // can be chosen freely.
    Input in(nullptr);
    // Backend id 7 goes down three times and 9 once, which makes two fingers. The repeats move the
    // first to (35, 45), but its press position stays at (10, 10).
    in.apply({InputEvent::touch(InputEvent::Kind::TouchDown, 7, {10, 10}), InputEvent::touch(InputEvent::Kind::TouchDown, 7, {30, 40}),
              InputEvent::touch(InputEvent::Kind::TouchDown, 9, {1, 1}), InputEvent::touch(InputEvent::Kind::TouchDown, 7, {35, 45})});
    ASSERT_EQ(in.touchCount(), 2u);
    EXPECT_EQ(in.touches()[0].id, 1);
    EXPECT_EQ(in.touches()[0].position, Vec2(35, 45));
    EXPECT_EQ(in.touches()[0].pressPosition, Vec2(10, 10));
    EXPECT_EQ(in.touches()[1].id, 2);
    // Once lifted, the same backend id is a new finger.
    in.apply({InputEvent::touch(InputEvent::Kind::TouchUp, 7, {35, 45}), InputEvent::touch(InputEvent::Kind::TouchDown, 7, {5, 5})});
    // The list holds the lifted finger, the one with backend id 9, and the new one.
    ASSERT_EQ(in.touchCount(), 3u);
    EXPECT_TRUE(in.touches()[0].ended);
    EXPECT_EQ(in.touches()[2].id, 3) << "the lifted finger keeps its id for the frame it lifted in";
}

// Many fingers in one frame (hostile or broken input): each gets its own id, the lowest free,
// and ids given back are handed out again lowest first. (That this stays linear is measured by
// bench_core's TouchDownsInOneFrame.)
TEST(InputTouches, ThousandsOfFingersInOneFrameGetTheLowestFreeIds) {
    ScriptedWorld w;
    constexpr int kFingers = 5000;
    std::vector<std::int64_t> ids;
    // The x wraps at 1280 to stay within the default screen width.
    for (int i = 0; i < kFingers; ++i) ids.push_back(w.script->touchDown({float(i % 1280), 100}));
    w.world.frame(0.016f);
    ASSERT_EQ(w.input->touchCount(), std::size_t(kFingers));
    for (int i = 0; i < kFingers; ++i) ASSERT_EQ(w.input->touches()[std::size_t(i)].id, i + 1);
    // Lifts the fingers with ids 5000, 11, 2001 and 1, in mixed order, so that handing ids out
    // again lowest first cannot come from the order of lifting.
    for (int i : {4999, 10, 2000, 0}) w.script->touchUp(ids[std::size_t(i)], {0, 0});
    w.world.frame(0.016f);
    for (int i = 0; i < 3; ++i) w.script->touchDown({1, 1});
    w.world.frame(0.016f);
    // 5000 fingers less four lifted plus three new ones make 4999. The new ones sit at the end of
    // the list with ids 1, 11 and 2001, and 5000 stays free.
    ASSERT_EQ(w.input->touchCount(), std::size_t(kFingers - 1));
    const auto& t = w.input->touches();
    EXPECT_EQ(t[t.size() - 3].id, 1);
    EXPECT_EQ(t[t.size() - 2].id, 11);
    EXPECT_EQ(t[t.size() - 1].id, 2001);
    EXPECT_EQ(w.input->touchById(5000), nullptr);
}

TEST(InputText, TypedThisFrameOnly) {
    ScriptedWorld w;
    w.script->type("ab");
    // A character of two UTF-8 bytes, which must come through whole and be appended to the text
    // typed before it in the same frame.
    w.script->type("\xc3\xa9");
    w.world.frame(0.016f);
    EXPECT_EQ(w.input->text(), "ab\xc3\xa9");
    w.world.frame(0.016f);
    EXPECT_EQ(w.input->text(), "");
}

TEST(InputWorld, ReachableFromTheWorldAndIdleWithout) {
    ScriptedWorld w;
    EXPECT_EQ(&Input::of(w.world), w.input);
    World bare;
    // No Input was added to this world, yet of() still gives one that can be read and reports
    // nothing held or touched.
    Input& idle = Input::of(bare);
    bare.frame(0.1f);
    EXPECT_FALSE(idle.held(Key::Up));
    EXPECT_EQ(idle.axis("Vertical"), 0.0f);
    EXPECT_EQ(idle.touchCount(), 0u);
}

TEST(InputWorld, ResizeChangesScreenSize) {
    ScriptedWorld w;
    // The size before any resize event arrives; the new one shows after the next frame.
    EXPECT_EQ(w.input->screenSize(), Vec2(1280, 720));
    w.script->resize({800, 600});
    w.world.frame(0.016f);
    EXPECT_EQ(w.input->screenSize(), Vec2(800, 600));
}

} // namespace
} // namespace zw
