#include "engine/ui/NineSlice.h"

#include <algorithm>

namespace zw {

namespace {

// Screen widths of the two borders along one axis, shrunk together when they do not fit.
void fit(float span, float& a, float& b) {
    a = std::max(a, 0.0f);
    b = std::max(b, 0.0f);
    const float both = a + b;
    if (both > span && both > 0) {
        const float k = std::max(span, 0.0f) / both;
        a *= k;
        b *= k;
    }
}

} // namespace

std::vector<SlicePiece> nineSlice(const Rect2D& rect, Vec2 imageSize, const SliceInsets& in, float borderScale) {
    std::vector<SlicePiece> out;
    if (rect.width() <= 0 || rect.height() <= 0 || imageSize.x <= 0 || imageSize.y <= 0) return out;
    float l = in.left * borderScale, r = in.right * borderScale, b = in.bottom * borderScale, t = in.top * borderScale;
    fit(rect.width(), l, r);
    fit(rect.height(), b, t);
    const float xs[4] = {rect.min.x, rect.min.x + l, rect.max.x - r, rect.max.x};
    const float us[4] = {0, in.left / imageSize.x, 1 - in.right / imageSize.x, 1};
    // Rows run up the screen and down the picture: the bottom row is the picture's last rows.
    const float ys[4] = {rect.min.y, rect.min.y + b, rect.max.y - t, rect.max.y};
    const float vs[4] = {1, 1 - in.bottom / imageSize.y, in.top / imageSize.y, 0};
    out.reserve(9);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Rect2D piece{{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}};
            if (piece.width() <= 0 || piece.height() <= 0) continue;
            out.push_back({piece, {us[col], vs[row + 1]}, {us[col + 1], vs[row]}});
        }
    return out;
}

} // namespace zw
