#include "engine/ui/TouchLayout.h"

#include <algorithm>
#include <cmath>

namespace zw {

namespace {
float nonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0; }
} // namespace

Rect2D TouchLayout::safeArea(Vec2 screen) {
    if (!on_) return {{0, 0}, screen};
    // Insets larger than the screen leave a point, never an inside-out rectangle.
    const float l = std::min(insets_.left, screen.x), r = std::min(insets_.right, screen.x - l);
    const float b = std::min(insets_.bottom, screen.y), t = std::min(insets_.top, screen.y - b);
    return {{l, b}, {screen.x - r, screen.y - t}};
}

void TouchLayout::set(bool on, float pixelRatio, SafeInsets insets) {
    on_ = on;
    ratio_ = std::isfinite(pixelRatio) && pixelRatio > 0 ? pixelRatio : 1;
    insets_ = {nonNegative(insets.left), nonNegative(insets.top), nonNegative(insets.right), nonNegative(insets.bottom)};
    ++generation_;
}

} // namespace zw
