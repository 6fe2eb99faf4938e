// Pointer: one mouse button or one finger on the screen, as the UI hands it to components.
#pragma once

#include "engine/math/Vec2.h"

namespace zw {

struct Pointer {
    // The mouse is id 0 (left button); each touch gets its own id from 1 on, stable while the
    // finger stays down.
    int id = 0;
    Vec2 position;      // pixels, y from the bottom of the window
    Vec2 pressPosition; // where this pointer went down
};

} // namespace zw
