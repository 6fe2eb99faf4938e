#include "engine/core/Object.h"

#include <vector>

namespace zw {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// Scene objects and components are only made and destroyed on the main thread.
std::vector<Slot>& slots() {
    static std::vector<Slot> s(1); // slot 0 stays null
    return s;
}
std::vector<std::uint32_t>& freeSlots() {
    static std::vector<std::uint32_t> f;
    return f;
}
Handle acquire(Object* o) {
    auto& s = slots();
    auto& f = freeSlots();
    std::uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.size());
        s.emplace_back();
    }
    s[index].object = o;
    return {index, s[index].generation};
}
} // namespace

Object::Object() : handle_(acquire(this)) {}
Object::Object(const Object&) : handle_(acquire(this)) {}

Object::~Object() {
    auto& s = slots();
    Slot& slot = s[handle_.index];
    slot.object = nullptr;
    ++slot.generation;
    freeSlots().push_back(handle_.index);
}

Object* Object::resolve(Handle h) {
    if (h.index == 0) return nullptr;
    const auto& s = slots();
    if (h.index >= s.size()) return nullptr;
    const Slot& slot = s[h.index];
    return slot.generation == h.generation ? slot.object : nullptr;
}

} // namespace zw
