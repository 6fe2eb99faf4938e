// Where input comes from: SDL events on a desktop, a script in tests and automated play, or
// nothing at all. A backend reports what happened since the last poll as a list of events with
// positions already in pixels, y counted from the bottom of the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/Key.h"
#include "engine/math/Vec2.h"

namespace zw {

// A game controller's buttons and axes, in the platform's standard layout.
enum class PadButton : std::uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr std::size_t kPadButtonCount = static_cast<std::size_t>(PadButton::Count);
inline constexpr std::size_t kPadAxisCount = static_cast<std::size_t>(PadAxis::Count);

struct InputEvent {
    enum class Kind : std::uint8_t {
        KeyDown, KeyUp,
        MouseMove, MouseDown, MouseUp, MouseWheel,
        TouchDown, TouchMove, TouchUp,
        Text,
        Resize, // the window's size in pixels changed: `position` holds (width, height)
        PadButtonDown, PadButtonUp, // `pad` is the controller, `padButton` the button
        PadAxisMove,                // `padAxis` moved to `axisValue`: sticks -1..1 (y up), triggers 0..1
        PadRemoved,                 // the controller `pad` was unplugged: whatever it held lets go
        FocusLost,                  // the window stopped receiving the player's input
    };
    Kind kind = Kind::KeyDown;
    Key key = Key::Unknown;
    MouseButton button = MouseButton::Left;
    // Mouse events the platform made up from the first finger on a touch screen.
    bool fromTouch = false;
    // KeyDown from the platform's auto-repeat while the key stays held.
    bool repeat = false;
    std::int64_t finger = 0; // the backend's own finger id, any value, unique while down
    Vec2 position;           // pixels, y from the bottom (Resize: width, height)
    float wheel = 0;         // wheel steps, positive away from the user
    std::string text;        // UTF-8 typed text
    std::int64_t pad = 0;    // the backend's own controller id
    PadButton padButton = PadButton::A;
    PadAxis padAxis = PadAxis::LeftX;
    float axisValue = 0;

    static InputEvent keyDown(Key k, bool repeat = false) {
        InputEvent e; e.kind = Kind::KeyDown; e.key = k; e.repeat = repeat; return e;
    }
    static InputEvent keyUp(Key k) { InputEvent e; e.kind = Kind::KeyUp; e.key = k; return e; }
    static InputEvent mouseMove(Vec2 p, bool fromTouch = false) {
        InputEvent e; e.kind = Kind::MouseMove; e.position = p; e.fromTouch = fromTouch; return e;
    }
    static InputEvent mouseDown(MouseButton b, Vec2 p, bool fromTouch = false) {
        InputEvent e; e.kind = Kind::MouseDown; e.button = b; e.position = p; e.fromTouch = fromTouch; return e;
    }
    static InputEvent mouseUp(MouseButton b, Vec2 p, bool fromTouch = false) {
        InputEvent e; e.kind = Kind::MouseUp; e.button = b; e.position = p; e.fromTouch = fromTouch; return e;
    }
    static InputEvent touch(Kind k, std::int64_t finger, Vec2 p) {
        InputEvent e; e.kind = k; e.finger = finger; e.position = p; return e;
    }
    static InputEvent typed(std::string utf8) { InputEvent e; e.kind = Kind::Text; e.text = std::move(utf8); return e; }
    static InputEvent padButtonEvent(std::int64_t pad, PadButton b, bool down) {
        InputEvent e; e.kind = down ? Kind::PadButtonDown : Kind::PadButtonUp; e.pad = pad; e.padButton = b; return e;
    }
    static InputEvent padAxisEvent(std::int64_t pad, PadAxis a, float value) {
        InputEvent e; e.kind = Kind::PadAxisMove; e.pad = pad; e.padAxis = a; e.axisValue = value; return e;
    }
    static InputEvent padRemoved(std::int64_t pad) { InputEvent e; e.kind = Kind::PadRemoved; e.pad = pad; return e; }
    static InputEvent focusLost() { InputEvent e; e.kind = Kind::FocusLost; return e; }
    static InputEvent resize(float w, float h) { InputEvent e; e.kind = Kind::Resize; e.position = {w, h}; return e; }
};

// The names recordings and scripts use. Each is a switch without a default, so a kind, button
// or axis added without a name stops the build (-Wswitch is an error here) instead of reading
// past a table at run time. Null for a value outside the enumeration.
constexpr const char* eventKindName(InputEvent::Kind k) {
    using K = InputEvent::Kind;
    switch (k) {
    case K::KeyDown: return "KeyDown";
    case K::KeyUp: return "KeyUp";
    case K::MouseMove: return "MouseMove";
    case K::MouseDown: return "MouseDown";
    case K::MouseUp: return "MouseUp";
    case K::MouseWheel: return "MouseWheel";
    case K::TouchDown: return "TouchDown";
    case K::TouchMove: return "TouchMove";
    case K::TouchUp: return "TouchUp";
    case K::Text: return "Text";
    case K::Resize: return "Resize";
    case K::PadButtonDown: return "PadButtonDown";
    case K::PadButtonUp: return "PadButtonUp";
    case K::PadAxisMove: return "PadAxisMove";
    case K::PadRemoved: return "PadRemoved";
    case K::FocusLost: return "FocusLost";
    }
    return nullptr;
}

constexpr const char* padButtonName(PadButton b) {
    using B = PadButton;
    switch (b) {
    case B::A: return "A";
    case B::B: return "B";
    case B::X: return "X";
    case B::Y: return "Y";
    case B::Back: return "Back";
    case B::Guide: return "Guide";
    case B::Start: return "Start";
    case B::LeftStick: return "LeftStick";
    case B::RightStick: return "RightStick";
    case B::LeftShoulder: return "LeftShoulder";
    case B::RightShoulder: return "RightShoulder";
    case B::DpadUp: return "DpadUp";
    case B::DpadDown: return "DpadDown";
    case B::DpadLeft: return "DpadLeft";
    case B::DpadRight: return "DpadRight";
    case B::Count: break;
    }
    return nullptr;
}

constexpr const char* padAxisName(PadAxis a) {
    using A = PadAxis;
    switch (a) {
    case A::LeftX: return "LeftX";
    case A::LeftY: return "LeftY";
    case A::RightX: return "RightX";
    case A::RightY: return "RightY";
    case A::LeftTrigger: return "LeftTrigger";
    case A::RightTrigger: return "RightTrigger";
    case A::Count: break;
    }
    return nullptr;
}

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Appends every event since the last call, oldest first.
    virtual void poll(std::vector<InputEvent>& out) = 0;
    // The window's size in pixels when the backend starts.
    virtual Vec2 screenSize() const { return {1280, 720}; }
};

// Headless runs without a script: nothing is ever pressed.
class NullInputBackend final : public InputBackend {
public:
    void poll(std::vector<InputEvent>&) override {}
};

} // namespace zw
