#include "engine/ui/TouchRect.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/TouchLayout.h"
#include "engine/ui/UiRect.h"

namespace zw {

void TouchRect::reflect(Reflect& r) {
    r.field("anchorMin", anchorMin);
    r.field("anchorMax", anchorMax);
    r.field("pivot", pivot);
    r.field("anchoredPosition", anchoredPosition);
    r.field("size", size);
    r.field("shown", shown);
    r.field("place", place);
}

void TouchRect::onEnable() {
    if (!TouchLayout::on()) return;
    if (!shown) {
        object().setActive(false);
        return;
    }
    if (applied_ || !place) return;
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
