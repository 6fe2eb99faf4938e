// Watched<T>: a component field that tells its component when it is given a different value, so
// a system mirroring the field elsewhere (a physics body's mass, a collider's size) hears of the
// change the moment it happens instead of reading every field of every component each step.
//
// Reads convert to `const T&` (or use `get()`, or `->` for a member: `col.center->x`);
// assignment is the only write, so a part of a vector is changed by assigning the whole:
// `col.center = {1, col.center->y, 0}`.
#pragma once

#include <type_traits>
#include <utility>

namespace zw {

// The component side: called after one of its Watched fields took a new value.
class WatchedOwner {
public:
    virtual void watchedFieldChanged() = 0;

protected:
    ~WatchedOwner() = default;
};

template <class T>
class Watched {
public:
    using value_type = T;

    Watched(WatchedOwner* owner, T value) : value_(std::move(value)), owner_(owner) {}
    // The owner is fixed: copying a component's field copies the value only.
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched& other) { return *this = other.value_; }

    Watched& operator=(const T& v) {
        if (!(value_ == v)) {
            value_ = v;
            owner_->watchedFieldChanged();
        }
        return *this;
    }

    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }

private:
    T value_;
    WatchedOwner* owner_;
};

namespace detail {
template <class T> struct IsWatched : std::false_type {};
template <class T> struct IsWatched<Watched<T>> : std::true_type { using Value = T; };
} // namespace detail

} // namespace zw
