// A backend driven by code: tests and the automation harness hold keys, move the mouse and put
// fingers down, and the next input phase delivers it all as that frame's events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputBackend.h"

namespace zw {

class ScriptedInputBackend final : public InputBackend {
public:
    explicit ScriptedInputBackend(Vec2 screenSize = {1280, 720}) : screen_(screenSize) {}

    void poll(std::vector<InputEvent>& out) override;
    Vec2 screenSize() const override { return screen_; }

    void hold(Key k) { queue_.push_back(InputEvent::keyDown(k)); }
    void release(Key k) { queue_.push_back(InputEvent::keyUp(k)); }
    // The platform's auto-repeat of a held key.
    void repeat(Key k) { queue_.push_back(InputEvent::keyDown(k, true)); }

    void moveMouse(Vec2 p) { queue_.push_back(InputEvent::mouseMove(p)); }
    void mouseDown(Vec2 p, MouseButton b = MouseButton::Left) { queue_.push_back(InputEvent::mouseDown(b, p)); }
    void mouseUp(Vec2 p, MouseButton b = MouseButton::Left) { queue_.push_back(InputEvent::mouseUp(b, p)); }

    // Fingers: returns the finger's handle for the later calls. Like the platform, the first
    // finger down also moves the mouse and holds its left button (marked as coming from touch),
    // unless that is switched off.
    std::int64_t touchDown(Vec2 p);
    void touchMove(std::int64_t finger, Vec2 p);
    void touchUp(std::int64_t finger, Vec2 p);
    void setTouchDrivesMouse(bool on) { touchDrivesMouse_ = on; }

    // A game controller (any id; one that was never seen is plugged in by its first event).
    void padButton(PadButton b, bool down, std::int64_t pad = 1) { queue_.push_back(InputEvent::padButtonEvent(pad, b, down)); }
    void padAxis(PadAxis a, float value, std::int64_t pad = 1) { queue_.push_back(InputEvent::padAxisEvent(pad, a, value)); }
    void unplugPad(std::int64_t pad = 1) { queue_.push_back(InputEvent::padRemoved(pad)); }
    void loseFocus() { queue_.push_back(InputEvent::focusLost()); }

    void type(std::string utf8) { queue_.push_back(InputEvent::typed(std::move(utf8))); }
    void resize(Vec2 size);

    // Anything queued and not yet delivered.
    std::size_t pending() const { return queue_.size(); }

private:
    std::vector<InputEvent> queue_;
    Vec2 screen_;
    std::int64_t nextFinger_ = 1;
    std::int64_t mouseFinger_ = 0; // the finger the mouse follows, 0 if none
    bool touchDrivesMouse_ = true;
};

} // namespace zw
