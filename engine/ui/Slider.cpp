/*
 * Keeps a number within a range, sets it from the pointer and draws it as a bar filled from the
 * left. Presses and drags become a fraction of the width and end in setValue(), which limits the
 * value and tells the listeners. Drawing turns the value back into a fraction.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace zw {

void Slider::reflect(Reflect& r) {
    reflectSelectable(r);
    r.field("minValue", minValue);
    r.field("maxValue", maxValue);
    r.field("wholeNumbers", wholeNumbers);
    r.field("value", value_);
    r.field("fillColor", fillColor);
    r.field("fillPicture", fillPicture);
    r.field("handleColor", handleColor);
    r.field("showHandle", showHandle);
}

void Slider::setValue(float v) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp and, never being equal to itself, would count as a change
    // on every call.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    // A copy, since a listener may add another and move the vector during the loop; the new one
    // first hears the next change.
    const auto listeners = listeners_;
    for (const auto& l : listeners) l(value_);
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero. Reversed ends work: from 10 to 0, a value of 4 gives 0.6.
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::setFromPointer(const Pointer& p) {
    const UiRect* ui = get<UiRect>();
    if (!ui || ui->screenRect().width() <= 0) return;
    const Rect2D& r = ui->screenRect();
    setNormalizedValue((p.position.x - r.min.x) / r.width());
}

void Slider::drawControl(UiDraw& d) const {
    const float t = normalizedValue();
    Rect2D fill = d.rect;
    fill.max.x = d.rect.min.x + d.rect.width() * t;
    drawPicture(d.out, fill, fillPicture.get(), fillColor * d.tint, d.scale);
    if (showHandle) {
        // Half the bar's height, but no wider than 16 units: a bar made a fingertip high for a
        // phone keeps a slim handle.
        const float w = std::max(4.0f, std::min(d.rect.height() * 0.5f, 16.0f * d.scale));
        const float x = fill.max.x;
        addQuad(d.out, {{x - w * 0.5f, d.rect.min.y - d.rect.height() * 0.15f}, {x + w * 0.5f, d.rect.max.y + d.rect.height() * 0.15f}},
                handleColor * d.tint);
    }
}

} // namespace zw
