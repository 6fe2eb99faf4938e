/*
 * Works out how many pixels one canvas unit covers, then applies the player's factor on top.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace zw {

void Canvas::reflect(Reflect& r) {
    r.field("referenceResolution", referenceResolution);
    r.field("matchWidthOrHeight", matchWidthOrHeight);
    r.field("sortOrder", sortOrder);
}

float Canvas::scaleFor(Vec2 screen, Vec2 reference, float match) {
    // Avoids logarithms of zero or negative ratios.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float blend = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // A 1920x720 window on a 1280x720 reference at match 0.5 gives sqrt(1.5 * 1), about 1.22.
    return std::exp2(logWidth + (logHeight - logWidth) * blend);
}

float Canvas::withUiScale(float base, float factor) {
    return std::isfinite(factor) && factor > 0 ? base * factor : base;
}

} // namespace zw
