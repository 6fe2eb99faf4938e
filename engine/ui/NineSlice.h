// Nine-slice drawing: a picture whose edges keep their size while its middle stretches, so one
// small rounded box makes panels and buttons of any size.
#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/ui/Rect2D.h"

namespace zw {

// Pixels of each edge of a picture that do not stretch.
struct SliceInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool any() const { return left > 0 || right > 0 || top > 0 || bottom > 0; }
};

struct SlicePiece {
    Rect2D rect;       // pixels, y up
    Vec2 uvMin, uvMax; // uvMin is the piece's top-left in the picture
};

// The pieces of a picture of `imageSize` pixels stretched over `rect`: corners at their own size
// times `borderScale` (screen pixels per picture pixel), edges stretched along, the middle both
// ways. A rect narrower or lower than its two insets together shrinks them in proportion and
// drops the middle. Pieces of no area are left out, so there are at most nine.
std::vector<SlicePiece> nineSlice(const Rect2D& rect, Vec2 imageSize, const SliceInsets& insets, float borderScale);

} // namespace zw
