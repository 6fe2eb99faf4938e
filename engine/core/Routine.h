// Routines: C++20 coroutines resumed by the World once per frame (phase "routines").
//
//   Routine blink(Ref<SceneObject> lamp) {
//       while (lamp) { lamp->setActive(!lamp->activeSelf()); co_await waitSeconds(0.5f); }
//   }
//   startRoutine("blink", blink(lamp));   // runs at once up to its first co_await
#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace zw {

class World;

// Something that finishes later, such as a background scene load.
struct AsyncOperation {
    virtual ~AsyncOperation() = default;
    float progress = 0; // 0 → 0.9 while working, 1 when done
    bool done = false;
};

struct NextFrame {};
struct WaitSeconds {
    float seconds;
};
// Resume in the next frame.
inline NextFrame nextFrame() { return {}; }
// Resume once this many seconds of game time have passed (never in the same frame).
inline WaitSeconds waitSeconds(float s) { return {s}; }

class Routine {
public:
    struct promise_type {
        enum class Wait { None, Frame, Seconds, Operation };
        Wait wait = Wait::None;
        std::uint64_t frame = 0; // frame in which it suspended
        float until = 0;         // game time to wait for
        std::shared_ptr<AsyncOperation> op;
        World* world = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitSeconds w);
        template <class Op>
            requires std::is_base_of_v<AsyncOperation, Op>
        auto await_transform(const std::shared_ptr<Op>& operation) {
            struct Awaiter {
                bool ready;
                bool await_ready() const noexcept { return ready; }
                void await_suspend(std::coroutine_handle<>) const noexcept {}
                void await_resume() const noexcept {}
            };
            op = operation;
            wait = Wait::Operation;
            return Awaiter{operation == nullptr || operation->done};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle coroutine) : coroutine_(coroutine) {}
    Routine(Routine&& other) noexcept : coroutine_(std::exchange(other.coroutine_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            coroutine_ = std::exchange(other.coroutine_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(coroutine_); }
    bool finished() const { return !coroutine_ || coroutine_.done(); }
    Handle handle() const { return coroutine_; }
    Handle release() { return std::exchange(coroutine_, {}); }

private:
    void reset() {
        if (coroutine_) coroutine_.destroy();
        coroutine_ = {};
    }
    Handle coroutine_; // owned; empty once released
};

} // namespace zw
