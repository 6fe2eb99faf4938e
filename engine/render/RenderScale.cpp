/*
 * Caps the 3D view's resolution by one clamped division, for example cap 2 at ratio 3 gives about
 * 0.67.
 */
#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace zw::RenderScale {

float forPixelRatio(float pixelRatio, float cap) {
    // Applied to both inputs before dividing, so a zero ratio cannot give infinity nor a NaN slip
    // through the clamp.
    const auto sane = [](float v) { return std::isfinite(v) && v > 0 ? v : 1.0f; };
    return std::clamp(sane(cap) / sane(pixelRatio), kMin, 1.0f);
}

} // namespace zw::RenderScale
