#include "engine/ui/Image.h"

namespace zw {

void Image::reflect(Reflect& r) {
    reflectGraphic(r);
    r.field("picture", picture);
    r.field("borderScale", borderScale);
}

void Image::draw(UiDraw& d) const {
    const Picture* pic = d.statePicture ? d.statePicture : picture.get();
    const Color c = color * d.tint;
    if (!pic || !pic->image || !pic->insets.any()) {
        addQuad(d.out, d.rect, c, pic ? pic->image : nullptr);
        return;
    }
    const Vec2 size{static_cast<float>(pic->image->width), static_cast<float>(pic->image->height)};
    for (const SlicePiece& s : nineSlice(d.rect, size, pic->insets, borderScale * d.scale))
        addQuad(d.out, s.rect, c, pic->image, s.uvMin, s.uvMax);
}

} // namespace zw
