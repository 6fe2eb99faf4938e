// Input: this frame's keys, axes, mouse, touches and typed text, filled once per frame in the
// input phase from a backend (SDL, a script, or nothing). Components read it through
// `Input::of(world())`.
//
// At a glance
//   world.addSystem<Input>(backend)     SdlInputBackend(window), ScriptedInputBackend, NullInputBackend
//   Input::of(world())                  the world's input (an idle one if it has none)
//   held(Key) / pressed / released      Key::Left, Key::Space, Key::A … (keyName, keyFromName)
//   axis("Horizontal" | "Vertical")     −1 … 1, ramped; axisRaw: −1, 0 or 1
//   mousePosition(), mouseHeld/Pressed/Released(MouseButton), wheel()   pixels, y from the bottom
//   touches(), touchCount(), touchById(id)                               Touch: id, position, began, ended
//   text()                              UTF-8 typed this frame
//   pointers()                          mouse and touches as PointerState, for UI routing
//   ScriptedInputBackend                tests and automation: hold, release, mouseDown, touchDown, type
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Pointer.h"
#include "engine/core/System.h"
#include "engine/input/InputBackend.h"
#include "engine/input/Key.h"
#include "engine/math/Vec2.h"

namespace zw {

class World;

// One finger on the screen. A finger that lifts stays listed, with `ended`, for the frame it
// lifted in; a finger that goes down and up within one frame is listed once with both flags.
struct Touch {
    int id = 0;          // 1, 2, ...: the lowest number free when the finger went down
    Vec2 position;       // pixels, y from the bottom
    Vec2 pressPosition;  // where it went down
    Vec2 delta;          // moved since the previous frame
    bool began = false;  // went down this frame
    bool ended = false;  // lifted this frame
};

// A pointer as UI routing sees it: the mouse (id 0, left button) or one touch.
struct PointerState {
    Pointer pointer;
    bool held = false;     // down now
    bool pressed = false;  // went down this frame
    bool released = false; // came up this frame
};

class Input final : public System {
public:
    // Axes move toward the held direction, and back to 0 when nothing is held, at this many
    // units per second of real time.
    static constexpr float kAxisSpeed = 3.0f;

    explicit Input(std::unique_ptr<InputBackend> backend);
    ~Input() override;

    // The world's input system, or a shared idle one on which nothing is ever held.
    static Input& of(World& w);

    // ---- keys ----------------------------------------------------------------------------
    // A key counts as held while the keyboard or a game controller holds it: the controllers'
    // driving controls arrive as the keys they stand for (see padKeys), so code that reads
    // keys drives by either.
    bool held(Key k) const { return keys_[index(k)] || padKeys_[index(k)]; }
    bool pressed(Key k) const { return pressed_[index(k)]; }   // went down this frame
    bool released(Key k) const { return released_[index(k)]; } // came up this frame
    bool anyPressed() const { return anyPressed_; }
    // The keyboard alone, without what the controllers hold on its keys: for reading keys the
    // player has bound to something a controller is bound to separately.
    bool keyboardHeld(Key k) const { return keys_[index(k)]; }
    bool keyboardPressed(Key k) const { return keyboardPressed_[index(k)]; } // went down on the keyboard this frame
    // How often the key went down this frame, auto-repeat included (text editing keys).
    int presses(Key k) const { return presses_[index(k)]; }

    // ---- axes ----------------------------------------------------------------------------
    // "Horizontal" (Left/Right, A/D) and "Vertical" (Down/Up, S/W), each in [-1, 1]: ramps at
    // kAxisSpeed per second toward the held direction and back to 0, and jumps to 0 first when
    // the opposite direction is held. Opposite keys held together cancel. Unknown names read 0.
    float axis(std::string_view name);
    // -1, 0 or 1: the held direction alone.
    float axisRaw(std::string_view name) const;

    // ---- mouse ---------------------------------------------------------------------------
    Vec2 mousePosition() const { return mouse_; } // pixels, y from the bottom
    Vec2 mouseDelta() const { return mouseDelta_; }
    bool mouseHeld(MouseButton b = MouseButton::Left) const { return buttons_[bindex(b)]; }
    bool mousePressed(MouseButton b = MouseButton::Left) const { return buttonPressed_[bindex(b)]; }
    bool mouseReleased(MouseButton b = MouseButton::Left) const { return buttonReleased_[bindex(b)]; }
    // True while the left button is held by the platform on behalf of the first finger.
    bool mouseFromTouch() const { return mouseFromTouch_; }
    float wheel() const { return wheel_; } // steps this frame

    // ---- touches -------------------------------------------------------------------------
    // In the order the fingers went down.
    const std::vector<Touch>& touches() const { return touches_; }
    std::size_t touchCount() const { return touches_.size(); }
    const Touch* touchById(int id) const;

    // ---- game controllers -------------------------------------------------------------------
    // Steering by the left stick or the D-pad (Left, Right), gas by the right trigger or A (Up),
    // reverse by the left trigger or B (Down), NO2 by X or a shoulder (Space), Start for the
    // menu (Escape). Sticks count past kStickThreshold, triggers past kTriggerThreshold.
    static constexpr float kStickThreshold = 0.5f;
    static constexpr float kTriggerThreshold = 0.3f;
    bool padHeld(PadButton b) const; // on any controller
    float padAxis(PadAxis a) const;  // the largest deflection over all controllers
    std::size_t padCount() const { return pads_.size(); }

    // ---- window ---------------------------------------------------------------------------
    // The window lost the player's input this frame (another window took it over).
    bool focusLost() const { return focusLost_; }

    // ---- text ----------------------------------------------------------------------------
    // UTF-8 text typed this frame, for text entry fields (Backspace arrives as a key).
    const std::string& text() const { return text_; }

    // ---- pointers for UI routing -----------------------------------------------------------
    // The mouse (unless its button is the platform's copy of a finger, which would count that
    // finger twice) and then every touch.
    std::vector<PointerState> pointers() const;

    Vec2 screenSize() const { return screen_; }
    InputBackend& backend() { return *backend_; }

    // Phase 1: takes the backend's events since the last frame.
    void pollInput(World& w) override;
    // Applies events as if they had just arrived from the backend (tests, the automation
    // harness). Edges from earlier frames are not cleared.
    void apply(const std::vector<InputEvent>& events);

private:
    struct AxisState {
        float value = 0;
    };
    static std::size_t index(Key k) {
        const auto i = static_cast<std::size_t>(k);
        return i < kKeyCount ? i : 0;
    }
    static std::size_t bindex(MouseButton b) {
        const auto i = static_cast<std::size_t>(b);
        return i < kMouseButtonCount ? i : 0;
    }
    void beginFrame();
    void stepAxes(float dt);
    void stepAxesIfDue();
    int takeTouchId();

    std::unique_ptr<InputBackend> backend_;
    World* world_ = nullptr;

    std::array<bool, kKeyCount> keys_{}, pressed_{}, released_{};
    std::array<bool, kKeyCount> padKeys_{}; // keys the controllers hold
    std::array<bool, kKeyCount> keyboardPressed_{};
    struct Pad {
        std::int64_t id = 0;
        std::array<bool, kPadButtonCount> buttons{};
        std::array<float, kPadAxisCount> axes{};
    };
    std::vector<Pad> pads_;
    bool focusLost_ = false;
    Pad& pad(std::int64_t id);
    // Recomputes padKeys_ from the controllers, with press and release edges where the merged
    // key state changes.
    void updatePadKeys();
    std::array<int, kKeyCount> presses_{};
    bool anyPressed_ = false;

    AxisState horizontal_, vertical_;
    std::uint64_t axesFrame_ = 0; // world frame whose axis step is done
    bool axesStepped_ = false;

    Vec2 mouse_, mouseDelta_, mousePress_;
    std::array<bool, kMouseButtonCount> buttons_{}, buttonPressed_{}, buttonReleased_{};
    bool mouseFromTouch_ = false;
    float wheel_ = 0;

    struct Finger {
        std::int64_t backendId;
        Touch touch;
        Vec2 lastFramePosition;
    };
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    // Kept beside fingers_ so a frame of many touches stays linear: the fingers still down by
    // backend id, which ids are taken, and no free id below lowestFreeId_.
    std::unordered_map<std::int64_t, std::size_t> liveFingers_;
    std::vector<bool> idTaken_;
    int lowestFreeId_ = 1;
    void indexFingers();

    std::string text_;
    Vec2 screen_;
    std::vector<InputEvent> events_;
};

} // namespace zw
