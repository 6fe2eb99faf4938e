// An axis-aligned screen rectangle, y up (origin bottom-left).
#pragma once

#include "engine/math/Vec2.h"

namespace zw {

struct Rect2D {
    Vec2 min, max;

    constexpr Vec2 size() const { return max - min; }
    constexpr float width() const { return max.x - min.x; }
    constexpr float height() const { return max.y - min.y; }
    constexpr Vec2 center() const { return (min + max) * 0.5f; }
    // Edges included on the low side only, so two touching rectangles never both contain a point.
    constexpr bool contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    constexpr Rect2D scaled(float s) const { return {min * s, max * s}; }
    constexpr bool operator==(const Rect2D&) const = default;
};

} // namespace zw
