/*
 * Holds one shared set of touch settings: the setters replace unusable numbers and bump a
 * generation count, while the getters convert the stored page-pixel insets on demand, so a new
 * ratio rescales them by itself.
 */
#include "engine/ui/TouchLayout.h"

#include <algorithm>
#include <cmath>

namespace zw {

namespace {
float nonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0; }
float ratioOr1(float r) { return std::isfinite(r) && r > 0 ? r : 1; }
} // namespace

SafeInsets TouchLayout::insets() {
    if (!on_) return {};
    return {pageInsets_.left * ratio_, pageInsets_.top * ratio_, pageInsets_.right * ratio_, pageInsets_.bottom * ratio_};
}

Rect2D TouchLayout::safeArea(Vec2 screen) {
    if (!on_) return {{0, 0}, screen};
    const SafeInsets in = insets();
    // Insets larger than the screen leave a point, never an inside-out rectangle.
    const float l = std::min(in.left, screen.x), r = std::min(in.right, screen.x - l);
    // Bottom takes its share first and top gets the rest: on a screen 100 high, insets of 80 and
    // 50 become 80 and 20.
    const float b = std::min(in.bottom, screen.y), t = std::min(in.top, screen.y - b);
    return {{l, b}, {screen.x - r, screen.y - t}};
}

void TouchLayout::set(bool on, float pixelRatio, SafeInsets in) {
    on_ = on;
    ratio_ = ratioOr1(pixelRatio);
    pageInsets_ = {nonNegative(in.left), nonNegative(in.top), nonNegative(in.right), nonNegative(in.bottom)};
    ++generation_;
}

void TouchLayout::setPixelRatio(float pixelRatio) {
    // An unchanged ratio must not bump the generation, or UiSystem would lay out again for
    // nothing.
    if (ratioOr1(pixelRatio) == ratio_) return;
    ratio_ = ratioOr1(pixelRatio);
    ++generation_;
}

} // namespace zw
