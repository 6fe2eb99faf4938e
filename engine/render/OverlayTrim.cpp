/*
 * Saves overlay drawing by finding the visible part of a picture, cutting quads down to it, and
 * turning a leading black veil into a brightness factor. Bounds are computed from the image first
 * and then passed to the trim; the veil test works on the draw list alone.
 */
#include "engine/render/OverlayTrim.h"

#include <algorithm>

namespace zw {

OpaqueBounds opaqueBounds(const Image2D& image) {
    OpaqueBounds b;
    const int w = image.width, h = image.height;
    // Without usable pixels the default bounds stand, covering the whole picture, so nothing is
    // trimmed.
    if (w <= 0 || h <= 0 || image.rgba.size() < static_cast<std::size_t>(w) * h * 4) return b;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (image.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) {
        b.empty = true;
        return b;
    }
    b.uvMin = {static_cast<float>(std::max(x0 - 1, 0)) / w, static_cast<float>(std::max(y0 - 1, 0)) / h};
    // The 2 is one to pass the last opaque texel and one for the margin: in a width of 10, columns
    // 3 to 5 give u from 0.2 to 0.7.
    b.uvMax = {static_cast<float>(std::min(x1 + 2, w)) / w, static_cast<float>(std::min(y1 + 2, h)) / h};
    return b;
}

bool trimToOpaque(Quad2D& q, const OpaqueBounds& b) {
    if (!(q.uvMax.x > q.uvMin.x && q.uvMax.y > q.uvMin.y)) return true;
    const float u0 = std::max(q.uvMin.x, b.uvMin.x), u1 = std::min(q.uvMax.x, b.uvMax.x);
    const float v0 = std::max(q.uvMin.y, b.uvMin.y), v1 = std::min(q.uvMax.y, b.uvMax.y);
    if (b.empty || u0 >= u1 || v0 >= v1) return false;
    // x grows with u; y falls as v grows (v = 0 is the picture's top, drawn at max.y).
    const float sx = (q.max.x - q.min.x) / (q.uvMax.x - q.uvMin.x);
    const float sy = (q.max.y - q.min.y) / (q.uvMax.y - q.uvMin.y);
    // For a quad 0 to 100 high with v 0 to 1, keeping v 0.2 to 0.5 leaves y 50 to 80.
    const Vec2 min{q.min.x + (u0 - q.uvMin.x) * sx, q.max.y - (v1 - q.uvMin.y) * sy};
    const Vec2 max{q.min.x + (u1 - q.uvMin.x) * sx, q.max.y - (v0 - q.uvMin.y) * sy};
    q.min = min;
    q.max = max;
    q.uvMin = {u0, v0};
    q.uvMax = {u1, v1};
    return true;
}

LeadingVeil leadingVeil(const DrawList2D& list, int width, int height) {
    LeadingVeil v;
    if (list.quads.empty()) return v;
    const Quad2D& q = list.quads.front();
    const Color& c = q.color;
    // A clip maximum below its minimum means no clipping.
    const bool clipped = q.clipMax.x >= q.clipMin.x && q.clipMax.y >= q.clipMin.y;
    if (q.image || q.rotation != 0 || clipped || c.r != 0 || c.g != 0 || c.b != 0) return v;
    if (q.min.x > 0 || q.min.y > 0 || q.max.x < static_cast<float>(width) || q.max.y < static_cast<float>(height)) return v;
    v.brightness = 1 - std::clamp(c.a, 0.0f, 1.0f);
    v.folded = true;
    return v;
}

} // namespace zw

