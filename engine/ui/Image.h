// Image: a picture or a plain coloured rectangle filling the object's UiRect. A picture with
// insets is drawn nine-slice: its corners keep their size, its edges and middle stretch.
#pragma once

#include "engine/core/Asset.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Picture.h"

namespace zw {

class Image : public Graphic {
    ZW_COMPONENT(Image)
public:
    Asset<Picture> picture; // none: a plain rectangle of `color`
    float borderScale = 1;  // canvas units per picture pixel of the insets (0.5 halves the corners)

    void reflect(Reflect& r) override;
    void draw(UiDraw& d) const override;
};

// Draws a picture over a rectangle (pixels): nine-slice when it has insets, their corners at
// `borderScale` screen pixels per picture pixel; a plain quad of `c` without a picture.
void drawPicture(DrawList2D& out, const Rect2D& r, const Picture* pic, const Color& c, float borderScale);

} // namespace zw
