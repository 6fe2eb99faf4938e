// Image: a picture or a plain coloured rectangle filling the object's UiRect.
#pragma once

#include "engine/core/Asset.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Picture.h"

namespace zw {

class Image : public Graphic {
    ZW_COMPONENT(Image)
public:
    Asset<Picture> picture; // none: a plain rectangle of `color`

    void reflect(Reflect& r) override;
    void draw(UiDraw& d) const override;
};

} // namespace zw
