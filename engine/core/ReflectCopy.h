// Copies the reflected fields of one object into another of the same type, remapping references
// through `remap` (spawn uses it to point a copy's references at the copy's own objects).
#pragma once

#include <unordered_map>

#include "engine/core/Reflect.h"

namespace zw {

using RefRemap = std::unordered_map<const Object*, Object*>;

// `walkSrc` and `walkDst` call reflect() on the source and the destination.
void copyReflected(const std::function<void(Reflect&)>& walkSrc, const std::function<void(Reflect&)>& walkDst,
                   const RefRemap* remap);

} // namespace zw
