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

// A black veil over the whole window as the overlay's first quad (a fade from black) darkens
// every pixel of the 3D view by the same factor, so the view can be drawn that much darker
// instead of blending a window's worth of pixels again: the factor (1 - alpha) when the quad
// qualifies (plain, unturned, unclipped, black, covering width x height), else 1 and nothing
// to leave out.
struct LeadingVeil {
    float brightness = 1;
    bool folded = false; // the first quad is taken care of by the brightness
};
LeadingVeil leadingVeil(const DrawList2D& list, int width, int height);

} // namespace zw
