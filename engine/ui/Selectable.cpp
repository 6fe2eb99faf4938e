#include "engine/ui/Selectable.h"

namespace zw {

SelectionState Selectable::state() const {
    if (!interactable) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::tint() const {
    switch (state()) {
    case SelectionState::Disabled: return disabledColor;
    case SelectionState::Pressed: return pressedColor;
    case SelectionState::Highlighted: return highlightedColor;
    case SelectionState::Normal: break;
    }
    return normalColor;
}

void Selectable::reflectSelectable(Reflect& r) {
    r.field("interactable", interactable);
    r.field("normalColor", normalColor);
    r.field("highlightedColor", highlightedColor);
    r.field("pressedColor", pressedColor);
    r.field("disabledColor", disabledColor);
}

} // namespace zw
