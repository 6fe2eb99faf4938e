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

    // The player's UI scale, one factor on every canvas's scale (1: as laid out; 1.2 draws
    // everything a fifth larger, in a canvas a sixth smaller in units). Not a number or not
    // positive counts as 1.
    static inline float uiScale = 1.0f;

    void reflect(Reflect& r) override;

    // Pixels per canvas unit for a window of `screen` pixels, before the UI scale.
    static float scaleFor(Vec2 screen, Vec2 reference, float match);
    // `base` pixels per unit with a UI scale `factor` applied.
    static float withUiScale(float base, float factor);
    // Pixels per canvas unit for a window of `screen` pixels, the UI scale applied.
    float scaleFor(Vec2 screen) const {
        return withUiScale(scaleFor(screen, referenceResolution, matchWidthOrHeight), uiScale);
    }
};

} // namespace zw
