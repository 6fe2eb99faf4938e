/*
 * Copies a touch-only placement over the UiRect beside it when the object is enabled, or switches
 * the object off.
 */
#include "engine/ui/TouchRect.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/TouchLayout.h"
#include "engine/ui/UiRect.h"

namespace zw {

void TouchRect::reflect(Reflect& r) {
    ZW_FIELDS(r, anchorMin, anchorMax, pivot, anchoredPosition, size, shown, place);
}

void TouchRect::onEnable() {
    if (!TouchLayout::on()) return;
    if (!shown) {
        object().setActive(false);
        return;
    }
    if (applied_ || !place) return;
    // Set before the lookup, so an object without a UiRect is not tried again.
    applied_ = true;
    if (UiRect* ui = get<UiRect>()) {
        ui->anchorMin = anchorMin;
        ui->anchorMax = anchorMax;
        ui->pivot = pivot;
        ui->anchoredPosition = anchoredPosition;
        ui->size = size;
    }
}

} // namespace zw
