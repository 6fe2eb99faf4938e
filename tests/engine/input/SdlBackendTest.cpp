// The SDL backend on SDL's dummy video driver, fed events through SDL's own queue.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/input/sdl/SdlInputBackend.h"

namespace zw {
namespace {

// Each test gets a window of its own and an empty event queue, then pushes SDL events and reads
// what one poll() turns them into.
class SdlBackend : public testing::Test {
protected:
    void SetUp() override {
        // Must be set before the video subsystem starts, since SDL picks its driver then; the last
        // argument overrides a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, 1280, 720, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        // Starting up and making a window can queue events of their own, which would upset the
        // exact counts the tests expect from poll().
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // TearDown() also runs after a skip or failure in SetUp(), when window_ may still be null.
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // SDL copies the event into its queue, so callers can change and push the same variable again.
    // A result of 0 means filtered out and a negative one an error, so only 1 will do.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    SDL_Window* window_ = nullptr;
};

TEST_F(SdlBackend, PositionsCountFromTheBottom) {
    SdlInputBackend backend(window_);
    EXPECT_EQ(backend.screenSize(), Vec2(1280, 720));

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 20; // near the top
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.x = 5;
    e.button.y = 700;
    push(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    push(e);

    std::vector<InputEvent> out;
    backend.poll(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, InputEvent::Kind::MouseDown);
    // SDL counts y from the top, the backend from the bottom: 720 - 20 = 700 here, and 720 - 700 =
    // 20 for the release.
    EXPECT_EQ(out[0].position, Vec2(100, 700));
    EXPECT_FALSE(out[0].fromTouch);
    EXPECT_EQ(out[1].kind, InputEvent::Kind::MouseUp);
    EXPECT_EQ(out[1].position, Vec2(5, 20));
    EXPECT_TRUE(out[1].fromTouch) << "SDL's mouse copy of a finger is marked";
    EXPECT_EQ(out[2].kind, InputEvent::Kind::TouchDown);
    EXPECT_EQ(out[2].finger, 77);
    // SDL gives finger positions as fractions of the window: 0.25 * 1280 = 320 across, and (1 -
    // 0.25) * 720 = 540 up from the bottom.
    EXPECT_EQ(out[2].position, Vec2(320, 540));
}

TEST_F(SdlBackend, KeysRepeatsTextAndQuit) {
    SdlInputBackend backend(window_);
    int quits = 0;
    backend.setOnQuit([&] { ++quits; });

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_UP;
    push(e);
    // The rest of the event is left as pushed before, so only the repeat flag tells the two apart.
    e.key.repeat = 1;
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_CAPSLOCK; // not a key we name: dropped
    push(e);
    e = {};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "hi", sizeof e.text.text);
    push(e);
    e = {};
    e.type = SDL_QUIT;
    push(e);

    std::vector<InputEvent> out;
    backend.poll(out);
    // Five events go in, but Caps Lock is dropped and the quit goes to the callback instead of the
    // list, leaving two keys and the text.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].key, Key::Up);
    EXPECT_FALSE(out[0].repeat);
    EXPECT_TRUE(out[1].repeat);
    EXPECT_EQ(out[2].text, "hi");
    EXPECT_EQ(quits, 1);
}

TEST_F(SdlBackend, WindowEventsOnlyDropsInput) {
    SdlInputBackend backend(window_);
    backend.setWindowEventsOnly(true);
    int quits = 0;
    backend.setOnQuit([&] { ++quits; });
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    push(e);
    e = {};
    e.type = SDL_QUIT;
    push(e);
    std::vector<InputEvent> out;
    backend.poll(out);
    // The key press is discarded, yet the quit callback still runs, so the window can be closed in
    // this mode.
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(quits, 1);
}

// Controller events arrive as pad events, sticks with y counted up; an unplugged controller is
// named by its instance id; focus loss is passed on.
TEST_F(SdlBackend, ControllerEventsAndFocusLoss) {
    SdlInputBackend backend(window_);
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 3;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    push(e);
    e = {};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 3;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's stick y grows downwards, so pushing away is negative; the backend flips the sign and
    // scales by 32767, giving 1.
    e.caxis.value = -32767; // pushed away from the player
    push(e);
    // Reuses the event, so the controller id stays 3. Triggers are not flipped: 32767 stays
    // positive and becomes 1.
    e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    e.caxis.value = 32767;
    push(e);
    e = {};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = 3;
    push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);

    std::vector<InputEvent> out;
    backend.poll(out);
    // The events come out in the order they were pushed, which is what the fixed indexes below
    // rely on.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].kind, InputEvent::Kind::PadButtonDown);
    EXPECT_EQ(out[0].padButton, PadButton::Start);
    EXPECT_EQ(out[0].pad, 3);
    EXPECT_EQ(out[1].kind, InputEvent::Kind::PadAxisMove);
    EXPECT_EQ(out[1].padAxis, PadAxis::LeftY);
    EXPECT_FLOAT_EQ(out[1].axisValue, 1);
    EXPECT_EQ(out[2].padAxis, PadAxis::RightTrigger);
    EXPECT_FLOAT_EQ(out[2].axisValue, 1);
    EXPECT_EQ(out[3].kind, InputEvent::Kind::PadRemoved);
    EXPECT_EQ(out[3].pad, 3);
    EXPECT_EQ(out[4].kind, InputEvent::Kind::FocusLost);
}

} // namespace
} // namespace zw
