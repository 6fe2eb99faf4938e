#include "engine/ui/Graphic.h"

#include <algorithm>

namespace zw {

void addQuad(DrawList2D& out, const Rect2D& r, const Color& c, std::shared_ptr<const Image2D> image, Vec2 uvMin,
             Vec2 uvMax) {
    if (c.a <= 0 || r.width() <= 0 || r.height() <= 0) return;
    // Channels above 1 show at full intensity; clamping here keeps an alpha of 255 from
    // turning the blend into a subtraction of what is behind.
    auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    Quad2D q;
    q.min = r.min;
    q.max = r.max;
    q.uvMin = uvMin;
    q.uvMax = uvMax;
    q.color = Color{unit(c.r), unit(c.g), unit(c.b), unit(c.a)};
    q.image = std::move(image);
    out.quads.push_back(std::move(q));
}

} // namespace zw
