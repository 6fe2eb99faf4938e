/*
 * Hands out and retires the handles that stand for live objects. Construction reuses a freed slot
 * or appends a new one, and destruction queues the slot for reuse. Resolving a handle compares its
 * generation with the slot's, so a stale handle does not reach a later occupant.
 */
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
    static std::vector<std::uint32_t> freed;
    return freed;
}
Handle acquire(Object* o) {
    auto& table = slots();
    auto& freed = freeSlots();
    std::uint32_t index;
    if (!freed.empty()) {
        index = freed.back();
        freed.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.size());
        table.emplace_back();
    }
    table[index].object = o;
    return {index, table[index].generation};
}
} // namespace

Object::Object() : handle_(acquire(this)) {}
Object::Object(const Object&) : handle_(acquire(this)) {}

Object::~Object() {
    Slot& slot = slots()[handle_.index];
    slot.object = nullptr;
    // If slot 3 held generation 1, handle {3, 1} stops matching here and the next object there
    // gets {3, 2}.
    ++slot.generation;
    freeSlots().push_back(handle_.index);
}

Object* Object::resolve(Handle h) {
    if (h.index == 0) return nullptr;
    const auto& table = slots();
    if (h.index >= table.size()) return nullptr;
    const Slot& slot = table[h.index];
    return slot.generation == h.generation ? slot.object : nullptr;
}

} // namespace zw
