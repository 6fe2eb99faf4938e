// Screen-space drawing handed from the UI to the renderer, so neither module depends on the
// other: the UI fills the world's list during the render phase, the renderer draws it over the
// 3D frame and clears it.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec2.h"

namespace zw {

// RGBA8 pixels, rows from the top. `version` changes whenever the pixels do, so a renderer can
// cache its upload by (id, version).
struct Image2D {
    Image2D();
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t id;
    std::uint32_t version = 0;
};

struct Quad2D {
    Vec2 min, max;              // pixels, origin bottom-left of the window
    Vec2 uvMin{0, 0}, uvMax{1, 1}; // uv with v = 0 at the image's top row
    Color color = Color::white();
    std::shared_ptr<const Image2D> image; // none: a plain coloured quad
    // Turn in degrees, counter-clockwise on screen, about `pivot` (pixels), for needles and
    // other rotated UI; 0 draws the plain rectangle.
    float rotation = 0;
    Vec2 pivot{0, 0};
    // Optional clip rectangle in pixels (used by scrolled lists); max < min means none.
    Vec2 clipMin{0, 0}, clipMax{-1, -1};

    // Where it is drawn: min, then counter-clockwise, each corner turned about the pivot.
    std::array<Vec2, 4> corners() const {
        std::array<Vec2, 4> c{Vec2{min.x, min.y}, Vec2{max.x, min.y}, Vec2{max.x, max.y}, Vec2{min.x, max.y}};
        if (rotation == 0) return c;
        const float a = rotation * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
        for (Vec2& p : c) {
            const Vec2 d{p.x - pivot.x, p.y - pivot.y};
            p = Vec2{pivot.x + d.x * cs - d.y * sn, pivot.y + d.x * sn + d.y * cs};
        }
        return c;
    }
};

struct DrawList2D {
    std::vector<Quad2D> quads; // drawn in order: later ones on top
    // Set by a renderer that draws nothing (headless runs): it clears the list unread, so
    // the UI need not fill it.
    bool unseen = false;
    void clear() { quads.clear(); }
};

} // namespace zw
