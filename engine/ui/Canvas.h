// Canvas: the root of a screen-space UI. Its rectangle is the whole window; everything below it
// is laid out in canvas units of a reference resolution and scaled to the window's pixels.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace zw {

class Canvas : public Component {
    ZW_COMPONENT(Canvas)
public:
    Vec2 referenceResolution{1280, 720};
    // 0 scales with the window's width, 1 with its height, in between blends the two
    // (geometrically, so a window twice as wide and half as high keeps scale 1 at 0.5).
    float matchWidthOrHeight = 0.5f;
    // Canvases draw in ascending order; a higher one is on top and gets pointers first.
    std::int32_t sortOrder = 0;

    void reflect(Reflect& r) override;

    // Pixels per canvas unit for a window of `screen` pixels.
    static float scaleFor(Vec2 screen, Vec2 reference, float match);
    float scaleFor(Vec2 screen) const { return scaleFor(screen, referenceResolution, matchWidthOrHeight); }
};

} // namespace zw
