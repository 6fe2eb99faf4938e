/*
 * Draws a picture or a flat colour over a rectangle, as one quad or as nine slices.
 */
#include "engine/ui/Image.h"

namespace zw {

void Image::reflect(Reflect& r) {
    reflectGraphic(r);
    r.field("picture", picture);
    r.field("borderScale", borderScale);
}

void drawPicture(DrawList2D& out, const Rect2D& r, const Picture* pic, const Color& c, float borderScale) {
    // Nothing to slice: one quad covers the rectangle, textured if there is an image.
    if (!pic || !pic->image || !pic->insets.any()) {
        addQuad(out, r, c, pic ? pic->image : nullptr);
        return;
    }
    const Vec2 size{static_cast<float>(pic->image->width), static_cast<float>(pic->image->height)};
    for (const SlicePiece& s : nineSlice(r, size, pic->insets, borderScale)) addQuad(out, s.rect, c, pic->image, s.uvMin, s.uvMax);
}

void Image::draw(UiDraw& d) const {
    // Multiplying the scales turns canvas units into pixels: borderScale 0.5 at 2 pixels per unit
    // draws one screen pixel per picture pixel.
    drawPicture(d.out, d.rect, d.statePicture ? d.statePicture : picture.get(), color * d.tint, borderScale * d.scale);
}

} // namespace zw
