#include "engine/ui/Graphic.h"

namespace zw {

void addQuad(DrawList2D& out, const Rect2D& r, const Color& c, std::shared_ptr<const Image2D> image, Vec2 uvMin,
             Vec2 uvMax) {
    if (c.a <= 0 || r.width() <= 0 || r.height() <= 0) return;
    Quad2D q;
    q.min = r.min;
    q.max = r.max;
    q.uvMin = uvMin;
    q.uvMax = uvMax;
    q.color = c;
    q.image = std::move(image);
    out.quads.push_back(std::move(q));
}

} // namespace zw
