// Overlay quads cut down to the part of their picture that shows: a gauge's needle is a thin
// line in a large square, and blending the empty rest costs the software rasteriser as much per
// pixel as the needle itself.
#pragma once

#include "engine/core/DrawList2D.h"

namespace zw {

// The texels of a picture with any alpha, as uv (v = 0 at the top row), grown by one texel on
// each side so bilinear filtering at the rim reads the same; empty when every texel is clear.
struct OpaqueBounds {
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    bool empty = false;
};
OpaqueBounds opaqueBounds(const Image2D& image);

// The quad limited to `bounds`, its corners moved with its uv so every pixel left samples what it
// did before; false (the quad unchanged) when it shows nothing at all. Quads with a flipped uv
// range are kept whole.
bool trimToOpaque(Quad2D& quad, const OpaqueBounds& bounds);

} // namespace zw
