/*
 * Turns the backend's events into per-frame key, mouse, touch and gamepad state. pollInput() first
 * settles the axis step of the frame being finished, then clears the one-frame flags, then applies
 * the new events in order. Keyboard and pad holds are stored apart but share the pressed and
 * released edges, so a key held by one source gives no second edge from the other. Fingers are
 * tracked in fingers_, and touches_ is a copy for readers, rebuilt after each change.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace zw {

namespace {

// Lands exactly on the target once it is within one step, so it can't overshoot: 0.9 towards 1
// with step 0.2 gives 1, while 0 towards -1 gives -0.2.
float moveTowards(float value, float target, float step) {
    if (std::fabs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}

} // namespace

// A null backend becomes a NullInputBackend, so later calls need no check. The screen size is read
// through backend_, which therefore has to be declared before screen_ in the class.
Input::Input(std::unique_ptr<InputBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullInputBackend>()),
      screen_(backend_->screenSize()) {}

Input::~Input() = default;

// Worlds without an Input system share one idle instance, so callers always get a usable
// reference; anything changed on it shows in all of those worlds.
Input& Input::of(World& w) {
    if (Input* in = w.system<Input>()) return *in;
    static Input idle(std::make_unique<NullInputBackend>());
    return idle;
}

// ---------------------------------------------------------------------------------------------
// Axes

float Input::axisRaw(std::string_view name) const {
    // Each side counts once however many of its keys are down, and opposite sides cancel: Right
    // with D gives 1, Right with A gives 0.
    auto dir = [this](Key plusA, Key plusB, Key minusA, Key minusB) {
        const bool plus = held(plusA) || held(plusB);
        const bool minus = held(minusA) || held(minusB);
        return static_cast<float>(plus) - static_cast<float>(minus);
    };
    if (name == "Horizontal") return dir(Key::Right, Key::D, Key::Left, Key::A);
    if (name == "Vertical") return dir(Key::Up, Key::W, Key::Down, Key::S);
    return 0;
}

float Input::axis(std::string_view name) {
    stepAxesIfDue();
    if (name == "Horizontal") return horizontal_.value;
    if (name == "Vertical") return vertical_.value;
    return 0;
}

void Input::stepAxes(float dt) {
    auto step = [dt](AxisState& a, float target) {
        // Reversing jumps through 0 rather than ramping back across it.
        if (target != 0 && a.value != 0 && (target > 0) != (a.value > 0)) a.value = 0;
        // From 0.6 with target -1, the value restarts at 0 and moves one step below it. A target
        // of 0 is no reversal, so letting go ramps down from 0.6.
        a.value = moveTowards(a.value, target, kAxisSpeed * dt);
    };
    step(horizontal_, axisRaw("Horizontal"));
    step(vertical_, axisRaw("Vertical"));
}

// A frame's axis step needs that frame's real time, which the World only knows after the input
// phase: the step is taken by the first read in the frame, or else at the next input phase
// (which still sees the keys of the frame being finished).
void Input::stepAxesIfDue() {
    if (!world_) return;
    const Time& t = world_->time();
    if (t.frameCount == 0) return;
    // The frame number makes repeated reads in one frame step once; the flag covers the time
    // before any step, when axesFrame_ means nothing yet.
    if (axesStepped_ && axesFrame_ == t.frameCount) return;
    stepAxes(t.unscaledDelta);
    axesFrame_ = t.frameCount;
    axesStepped_ = true;
}

// ---------------------------------------------------------------------------------------------
// The frame

void Input::pollInput(World& w) {
    world_ = &w;
    stepAxesIfDue();
    // Has to come before apply(), which sets the edges and sums that this clears.
    beginFrame();
    events_.clear();
    backend_->poll(events_);
    apply(events_);
}

void Input::beginFrame() {
    focusLost_ = false;
    pressed_.fill(false);
    keyboardPressed_.fill(false);
    presses_.fill(0);
    released_.fill(false);
    anyPressed_ = false;
    buttonPressed_.fill(false);
    buttonReleased_.fill(false);
    // Cleared only at the start of a frame with the left button up. In the frame of the release
    // itself the flag still stands, so pointers() keeps leaving out the mouse copy of that touch.
    if (!buttons_[bindex(MouseButton::Left)]) mouseFromTouch_ = false;
    mouseDelta_ = {};
    wheel_ = 0;
    text_.clear();
    // A lifted finger stays listed for the frame in which it ended, so readers can see the end,
    // and goes here. Erasing shifts the others, so the index has to be rebuilt right after.
    std::erase_if(fingers_, [](const Finger& f) { return f.touch.ended; });
    indexFingers();
    for (Finger& f : fingers_) {
        f.touch.began = false;
        f.touch.delta = {};
        f.lastFramePosition = f.touch.position;
    }
    touches_.clear();
    for (const Finger& f : fingers_) touches_.push_back(f.touch);
}

void Input::indexFingers() {
    liveFingers_.clear();
    // Ids start at 1, so slot 0 goes unused. Three fingers with ids 1 to 3 get slots 0 to 4,
    // leaving room for id 4 without growing.
    idTaken_.assign(fingers_.size() + 2, false);
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        const Finger& f = fingers_[i];
        if (!f.touch.ended) liveFingers_[f.backendId] = i;
        const auto id = static_cast<std::size_t>(f.touch.id);
        // Ids can outrun the count: if only the finger with id 5 is left, the table has 3 slots
        // and grows to 6.
        if (id >= idTaken_.size()) idTaken_.resize(id + 1, false);
        idTaken_[id] = true;
    }
    lowestFreeId_ = 1;
}

// The lowest id no listed finger has. Ids are only given back between frames (indexFingers), so
// within a frame the search never looks below the last id handed out.
int Input::takeTouchId() {
    // With ids 1 and 3 taken, the first call returns 2 and the next starts at 3, skips it and
    // returns 4.
    auto id = static_cast<std::size_t>(lowestFreeId_);
    while (id < idTaken_.size() && idTaken_[id]) ++id;
    if (id >= idTaken_.size()) idTaken_.resize(id + 1, false);
    idTaken_[id] = true;
    lowestFreeId_ = static_cast<int>(id) + 1;
    return static_cast<int>(id);
}

void Input::apply(const std::vector<InputEvent>& events) {
    using K = InputEvent::Kind;
    const Vec2 mouseBefore = mouse_;
    auto liveFinger = [this](std::int64_t backendId) -> Finger* {
        const auto it = liveFingers_.find(backendId);
        return it == liveFingers_.end() ? nullptr : &fingers_[it->second];
    };
    for (const InputEvent& e : events) {
        switch (e.kind) {
        case K::KeyDown: {
            const std::size_t i = index(e.key);
            // Index 0 is never recorded as a key; updatePadKeys() starts at 1 for the same reason.
            if (i == 0) break;
            // Counted before the repeat check: one press followed by two repeats makes 3 here but
            // a single pressed edge.
            ++presses_[i];
            if (e.repeat) break;
            if (!keys_[i]) keyboardPressed_[i] = true;
            // If a pad already holds this key, only keyboardPressed_ is set, since the key as a
            // whole was down before.
            if (!keys_[i] && !padKeys_[i]) {
                pressed_[i] = true;
                anyPressed_ = true;
            }
            keys_[i] = true;
            break;
        }
        case K::KeyUp: {
            const std::size_t i = index(e.key);
            if (i == 0) break;
            // No release while a pad still holds the key, nor for an up without a down. A down and
            // up within one poll leave both edges set and the key up.
            if (keys_[i] && !padKeys_[i]) released_[i] = true;
            keys_[i] = false;
            break;
        }
        case K::MouseMove:
            mouse_ = e.position;
            break;
        case K::MouseDown: {
            const std::size_t b = bindex(e.button);
            mouse_ = e.position;
            if (!buttons_[b]) buttonPressed_[b] = true;
            buttons_[b] = true;
            if (e.button == MouseButton::Left) {
                mouseFromTouch_ = e.fromTouch;
                mousePress_ = e.position;
            }
            break;
        }
        case K::MouseUp: {
            const std::size_t b = bindex(e.button);
            mouse_ = e.position;
            if (buttons_[b]) buttonReleased_[b] = true;
            buttons_[b] = false;
            break;
        }
        case K::MouseWheel:
            wheel_ += e.wheel;
            break;
        case K::TouchDown: {
            // A down for a finger that is down already (a backend that missed its up) moves it.
            if (Finger* f = liveFinger(e.finger)) {
                f->touch.position = e.position;
                break;
            }
            Finger f;
            f.backendId = e.finger;
            f.touch.id = takeTouchId();
            f.touch.position = f.touch.pressPosition = e.position;
            f.touch.began = true;
            f.lastFramePosition = e.position;
            // The size before the push is the slot the new finger will take.
            liveFingers_[e.finger] = fingers_.size();
            fingers_.push_back(f);
            break;
        }
        case K::TouchMove:
            if (Finger* f = liveFinger(e.finger)) f->touch.position = e.position;
            break;
        case K::TouchUp:
            if (Finger* f = liveFinger(e.finger)) {
                f->touch.position = e.position;
                f->touch.ended = true;
                // The entry stays in fingers_ with its id still taken. If the same backend finger
                // comes down again in this poll, it becomes a new touch with another id, and the
                // ended one is still reported.
                liveFingers_.erase(e.finger);
            }
            break;
        case K::Text:
            text_ += e.text;
            break;
        case K::Resize:
            screen_ = e.position;
            break;
        case K::PadButtonDown:
        case K::PadButtonUp:
            if (e.padButton < PadButton::Count)
                pad(e.pad).buttons[static_cast<std::size_t>(e.padButton)] = e.kind == K::PadButtonDown;
            // Run after each pad event, not once per poll, so a button that goes down and up
            // within one poll still gives both edges.
            updatePadKeys();
            break;
        case K::PadAxisMove:
            if (e.padAxis < PadAxis::Count)
                pad(e.pad).axes[static_cast<std::size_t>(e.padAxis)] = std::clamp(e.axisValue, -1.0f, 1.0f);
            updatePadKeys();
            break;
        case K::PadRemoved:
            // With the pad gone, the keys that only it held are released by the update that
            // follows.
            std::erase_if(pads_, [&](const Pad& p) { return p.id == e.pad; });
            updatePadKeys();
            break;
        case K::FocusLost:
            focusLost_ = true;
            break;
        }
    }
    // Net movement over the whole batch: moves from 10 to 30 and back to 15 give 5.
    mouseDelta_ += mouse_ - mouseBefore;
    touches_.clear();
    for (Finger& f : fingers_) {
        // For a finger that came down in this batch, the delta counts from its press position.
        f.touch.delta = f.touch.position - f.lastFramePosition;
        touches_.push_back(f.touch);
    }
}

// Adds an empty pad on the first event from an unknown id. The reference holds only until pads_
// changes again.
Input::Pad& Input::pad(std::int64_t id) {
    for (Pad& p : pads_)
        if (p.id == id) return p;
    pads_.push_back(Pad{id, {}, {}});
    return pads_.back();
}

bool Input::padHeld(PadButton b) const {
    const auto i = static_cast<std::size_t>(b);
    if (i >= kPadButtonCount) return false;
    return std::any_of(pads_.begin(), pads_.end(), [i](const Pad& p) { return p.buttons[i]; });
}

// The strongest deflection wins with its sign kept: 0.3 and -0.7 give -0.7. On a tie the earlier
// pad stays.
float Input::padAxis(PadAxis a) const {
    const auto i = static_cast<std::size_t>(a);
    float best = 0;
    if (i >= kPadAxisCount) return best;
    for (const Pad& p : pads_)
        if (std::fabs(p.axes[i]) > std::fabs(best)) best = p.axes[i];
    return best;
}

// Rebuilds the pad-held keys from all pads, so one pad letting go doesn't release a key that
// another still holds.
void Input::updatePadKeys() {
    using B = PadButton;
    using A = PadAxis;
    std::array<bool, kKeyCount> now{};
    auto set = [&now](Key k) { now[index(k)] = true; };
    for (const Pad& p : pads_) {
        auto b = [&p](B x) { return p.buttons[static_cast<std::size_t>(x)]; };
        auto ax = [&p](A x) { return p.axes[static_cast<std::size_t>(x)]; };
        if (b(B::DpadLeft) || ax(A::LeftX) < -kStickThreshold) set(Key::Left);
        if (b(B::DpadRight) || ax(A::LeftX) > kStickThreshold) set(Key::Right);
        if (b(B::A) || ax(A::RightTrigger) > kTriggerThreshold) set(Key::Up);
        if (b(B::B) || ax(A::LeftTrigger) > kTriggerThreshold) set(Key::Down);
        if (b(B::X) || b(B::LeftShoulder) || b(B::RightShoulder)) set(Key::Space);
        if (b(B::Start)) set(Key::Escape);
    }
    for (std::size_t i = 1; i < kKeyCount; ++i) {
        // Without a change there is no edge, and with the keyboard holding the key the pad state
        // is stored silently, so a later KeyUp can tell whether a pad still holds it.
        if (now[i] == padKeys_[i] || keys_[i]) {
            padKeys_[i] = now[i];
            continue; // the keyboard holds it anyway: no edge
        }
        if (now[i]) {
            pressed_[i] = true;
            anyPressed_ = true;
        } else {
            released_[i] = true;
        }
        padKeys_[i] = now[i];
    }
}

// The pointer goes into touches_, which each poll rebuilds, so don't keep it across frames. Ended
// touches are still found in their last frame.
const Touch* Input::touchById(int id) const {
    for (const Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

std::vector<PointerState> Input::pointers() const {
    std::vector<PointerState> out;
    const std::size_t left = bindex(MouseButton::Left);
    // A left press that came from a touch is already reported by that touch; adding the mouse
    // would give one finger two pointers. Id 0 can't clash, as touch ids start at 1.
    if (!mouseFromTouch_) {
        PointerState p;
        p.pointer.id = 0;
        p.pointer.position = mouse_;
        p.pointer.pressPosition = mousePress_;
        p.held = buttons_[left];
        p.pressed = buttonPressed_[left];
        p.released = buttonReleased_[left];
        out.push_back(p);
    }
    for (const Touch& t : touches_) {
        PointerState p;
        p.pointer.id = t.id;
        p.pointer.position = t.position;
        p.pointer.pressPosition = t.pressPosition;
        // A tap that starts and ends within one poll is pressed and released but not held, so code
        // that waits for held would miss it.
        p.held = !t.ended;
        p.pressed = t.began;
        p.released = t.ended;
        out.push_back(p);
    }
    return out;
}

} // namespace zw
