#include "engine/ui/Image.h"

namespace zw {

void Image::reflect(Reflect& r) {
    reflectGraphic(r);
    r.field("picture", picture);
}

void Image::draw(UiDraw& d) const {
    std::shared_ptr<const Image2D> img = picture ? picture->image : nullptr;
    addQuad(d.out, d.rect, color * d.tint, std::move(img));
}

} // namespace zw
