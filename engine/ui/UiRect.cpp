/*
 * Works out a rectangle from anchors, pivot and size, and moves one already laid out.
 */
#include "engine/ui/UiRect.h"

namespace zw {

void UiRect::reflect(Reflect& r) {
    r.field("anchorMin", anchorMin);
    r.field("anchorMax", anchorMax);
    r.field("pivot", pivot);
    r.field("anchoredPosition", anchoredPosition);
    r.field("size", size);
    r.field("shrinkToFit", shrinkToFit);
    r.field("fitMargin", fitMargin);
    r.field("minSize", minSize);
    r.field("fullBleed", fullBleed);
}

Rect2D UiRect::compute(const Rect2D& parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 size) {
    const Vec2 ps = parent.size();
    const Vec2 lo = parent.min + Vec2::scale(ps, aMin);
    const Vec2 hi = parent.min + Vec2::scale(ps, aMax);
    // Along x, a parent from 0 to 200 with anchors 0.25 and 0.75, size 20 and pivot 0.5 gives span
    // 120 and pivot at 100, so 40 to 160.
    const Vec2 span = hi - lo + size;
    const Vec2 pivotAt = lo + Vec2::scale(hi - lo, pivot) + anchoredPosition;
    const Vec2 min = pivotAt - Vec2::scale(span, pivot);
    return {min, min + span};
}

void UiRect::setScreenPosition(Vec2 pixels) {
    const Vec2 now = screenPosition();
    const float s = scale_ > 0 ? scale_ : 1.0f;
    anchoredPosition += (pixels - now) / s;
    const Vec2 d = pixels - now;
    // The cached rectangles move too, so screenPosition() is right before the next layout.
    screenRect_ = {screenRect_.min + d, screenRect_.max + d};
    rect_ = {rect_.min + d / s, rect_.max + d / s};
}

} // namespace zw
