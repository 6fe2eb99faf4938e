// Base of everything a Ref can point at (scene objects and components). Each live Object owns a
// slot in one handle table; destroying it bumps the slot's generation so old Refs read empty.
#pragma once

#include <cstdint>

namespace zw {

struct Handle {
    std::uint32_t index = 0; // 0 is the null handle
    std::uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
};

class Object {
public:
    Object();
    Object(const Object&);            // a copy is a new object with its own handle
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    Handle handle() const { return handle_; }
    // The live object behind a handle, or nullptr once it is gone.
    static Object* resolve(Handle h);

private:
    Handle handle_;
};

} // namespace zw
