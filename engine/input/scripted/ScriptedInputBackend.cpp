/*
 * Queues events as code asks for them and hands them over in call order at the next poll. Touches
 * can also produce mouse events, for one finger at a time.
 */
#include "engine/input/scripted/ScriptedInputBackend.h"

namespace zw {

void ScriptedInputBackend::poll(std::vector<InputEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

std::int64_t ScriptedInputBackend::touchDown(Vec2 p) {
    // Handles start at 1 because 0 in mouseFinger_ means no finger.
    const std::int64_t f = nextFinger_++;
    queue_.push_back(InputEvent::touch(InputEvent::Kind::TouchDown, f, p));
    if (touchDrivesMouse_ && mouseFinger_ == 0) {
        mouseFinger_ = f;
        queue_.push_back(InputEvent::mouseMove(p, true));
        queue_.push_back(InputEvent::mouseDown(MouseButton::Left, p, true));
    }
    return f;
}

void ScriptedInputBackend::touchMove(std::int64_t finger, Vec2 p) {
    queue_.push_back(InputEvent::touch(InputEvent::Kind::TouchMove, finger, p));
    if (finger == mouseFinger_) queue_.push_back(InputEvent::mouseMove(p, true));
}

void ScriptedInputBackend::touchUp(std::int64_t finger, Vec2 p) {
    queue_.push_back(InputEvent::touch(InputEvent::Kind::TouchUp, finger, p));
    // Fingers still down don't take over the mouse; the next touchDown does.
    if (finger == mouseFinger_) {
        queue_.push_back(InputEvent::mouseUp(MouseButton::Left, p, true));
        mouseFinger_ = 0;
    }
}

void ScriptedInputBackend::resize(Vec2 size) {
    // Stored as well as queued, so screenSize() is current before the event is delivered.
    screen_ = size;
    queue_.push_back(InputEvent::resize(size.x, size.y));
}

} // namespace zw
