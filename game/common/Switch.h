// Switching an optional scene object: designers may leave a part unset, so every switch of one
// checks for it. (SceneObject::setActive already does nothing when the switch is as asked.)
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

inline void setActiveIfSet(const zw::Ref<zw::SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
