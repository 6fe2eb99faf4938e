// Ref<T>: the non-owning handle a component keeps to another object or component across frames.
// It reads empty (`!ref`) once its target has been destroyed.
#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace zw {

class SceneObject;

struct RefBase {
    Handle handle;

    Object* raw() const { return Object::resolve(handle); }
    void reset(Object* o = nullptr) { handle = o ? o->handle() : Handle{}; }
    explicit operator bool() const { return raw() != nullptr; }
    bool operator==(const RefBase& o) const { return raw() == o.raw(); }
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    Ref(T& p) { reset(&p); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) { reset(o.get()); }

    T* get() const { return static_cast<T*>(raw()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return raw() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    Ref& operator=(T* p) { reset(p); return *this; }
    Ref& operator=(std::nullptr_t) { reset(); return *this; }
};

} // namespace zw
