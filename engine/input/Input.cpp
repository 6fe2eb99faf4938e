#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace zw {

namespace {

float moveTowards(float value, float target, float step) {
    if (std::fabs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}

} // namespace

Input::Input(std::unique_ptr<InputBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullInputBackend>()),
      screen_(backend_->screenSize()) {}

Input::~Input() = default;

Input& Input::of(World& w) {
    if (Input* in = w.system<Input>()) return *in;
    static Input idle(std::make_unique<NullInputBackend>());
    return idle;
}

// ---------------------------------------------------------------------------------------------
// Axes

float Input::axisRaw(std::string_view name) const {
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
    beginFrame();
    events_.clear();
    backend_->poll(events_);
    apply(events_);
}

void Input::beginFrame() {
    pressed_.fill(false);
    presses_.fill(0);
    released_.fill(false);
    anyPressed_ = false;
    buttonPressed_.fill(false);
    buttonReleased_.fill(false);
    if (!buttons_[bindex(MouseButton::Left)]) mouseFromTouch_ = false;
    mouseDelta_ = {};
    wheel_ = 0;
    text_.clear();
    std::erase_if(fingers_, [](const Finger& f) { return f.touch.ended; });
    for (Finger& f : fingers_) {
        f.touch.began = false;
        f.touch.delta = {};
        f.lastFramePosition = f.touch.position;
    }
    touches_.clear();
    for (const Finger& f : fingers_) touches_.push_back(f.touch);
}

int Input::freeTouchId() const {
    for (int id = 1;; ++id) {
        const bool used = std::any_of(fingers_.begin(), fingers_.end(),
                                      [id](const Finger& f) { return f.touch.id == id; });
        if (!used) return id;
    }
}

void Input::apply(const std::vector<InputEvent>& events) {
    using K = InputEvent::Kind;
    const Vec2 mouseBefore = mouse_;
    auto liveFinger = [this](std::int64_t backendId) -> Finger* {
        for (Finger& f : fingers_)
            if (f.backendId == backendId && !f.touch.ended) return &f;
        return nullptr;
    };
    for (const InputEvent& e : events) {
        switch (e.kind) {
        case K::KeyDown: {
            const std::size_t i = index(e.key);
            if (i == 0) break;
            ++presses_[i];
            if (e.repeat) break;
            if (!keys_[i]) {
                pressed_[i] = true;
                anyPressed_ = true;
            }
            keys_[i] = true;
            break;
        }
        case K::KeyUp: {
            const std::size_t i = index(e.key);
            if (i == 0) break;
            if (keys_[i]) released_[i] = true;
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
            Finger f;
            f.backendId = e.finger;
            f.touch.id = freeTouchId();
            f.touch.position = f.touch.pressPosition = e.position;
            f.touch.began = true;
            f.lastFramePosition = e.position;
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
            }
            break;
        case K::Text:
            text_ += e.text;
            break;
        case K::Resize:
            screen_ = e.position;
            break;
        }
    }
    mouseDelta_ += mouse_ - mouseBefore;
    touches_.clear();
    for (Finger& f : fingers_) {
        f.touch.delta = f.touch.position - f.lastFramePosition;
        touches_.push_back(f.touch);
    }
}

const Touch* Input::touchById(int id) const {
    for (const Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

std::vector<PointerState> Input::pointers() const {
    std::vector<PointerState> out;
    const std::size_t left = bindex(MouseButton::Left);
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
        p.held = !t.ended;
        p.pressed = t.began;
        p.released = t.ended;
        out.push_back(p);
    }
    return out;
}

} // namespace zw
