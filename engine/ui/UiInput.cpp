/*
 * Builds up one frame of input from separate calls and hands it over in read(). sample() keeps one
 * entry per pointer in the pending frame, while `held_` remembers pressed pointers and their
 * positions across frames.
 */
#include "engine/ui/UiInput.h"

namespace zw {

// The reference points into the frame's vector, so use it before another sample() call can grow
// that vector.
PointerSample& ManualUiInput::sample(int id) {
    for (PointerSample& s : frame_.pointers)
        if (s.id == id) return s;
    PointerSample s;
    s.id = id;
    auto down = held_.find(id);
    if (down != held_.end()) {
        s.position = down->second;
        s.held = true;
    }
    frame_.pointers.push_back(s);
    return frame_.pointers.back();
}

void ManualUiInput::press(int id, Vec2 at) {
    PointerSample& s = sample(id);
    s.position = at;
    s.down = s.held = true;
    held_[id] = at;
}

void ManualUiInput::moveTo(int id, Vec2 at) {
    PointerSample& s = sample(id);
    s.position = at;
    // A pointer that isn't pressed only changes position; adding it here would make it report as
    // held.
    if (held_.count(id)) held_[id] = at;
}

void ManualUiInput::release(int id, Vec2 at) {
    PointerSample& s = sample(id);
    s.position = at;
    s.up = true;
    s.held = false;
    // The pending sample still carries `up`; later frames no longer list the pointer as held.
    held_.erase(id);
}

void ManualUiInput::release(int id) {
    auto down = held_.find(id);
    release(id, down == held_.end() ? Vec2{} : down->second);
}

void ManualUiInput::tap(int id, Vec2 at) {
    press(id, at);
    release(id, at);
}

void ManualUiInput::hover(Vec2 at) {
    PointerSample& s = sample(0);
    s.position = at;
}

void ManualUiInput::read(UiInputFrame& out) {
    // Pointers still held and not mentioned this frame report as held where they last were.
    for (const auto& [id, at] : held_) {
        bool listed = false;
        for (const PointerSample& s : frame_.pointers) listed = listed || s.id == id;
        if (!listed) {
            PointerSample s;
            s.id = id;
            s.position = at;
            s.held = true;
            frame_.pointers.push_back(s);
        }
    }
    // Clears the pending frame, so presses, text and key counts are delivered once.
    out = std::move(frame_);
    frame_ = {};
}

} // namespace zw
