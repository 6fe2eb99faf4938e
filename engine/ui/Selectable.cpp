/*
 * Derives a control's look from three flags: whether it is interactable, pressed or hovered. The
 * state is worked out anew on each call rather than stored, and both the picture and the tint
 * follow from it, so a changed flag shows the next time they are asked for.
 */
#include "engine/ui/Selectable.h"

namespace zw {

SelectionState Selectable::state() const {
    // The order is the priority: a control that is both pressed and hovered counts as pressed, and
    // a disabled one ignores both flags.
    if (!interactable) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

const Picture* Selectable::statePicture() const {
    switch (state()) {
    case SelectionState::Disabled: return disabledPicture.get();
    case SelectionState::Pressed: return pressedPicture.get();
    case SelectionState::Highlighted: return highlightedPicture.get();
    case SelectionState::Normal: break;
    }
    return nullptr;
}

Color Selectable::tint() const {
    // A state drawn by its own picture needs no tint on top.
    if (statePicture()) return normalColor;
    switch (state()) {
    case SelectionState::Disabled: return disabledColor;
    case SelectionState::Pressed: return pressedColor;
    case SelectionState::Highlighted: return highlightedColor;
    case SelectionState::Normal: break;
    }
    return normalColor;
}

// For derived controls to call from their own reflect, so that the shared fields are included.
void Selectable::reflectSelectable(Reflect& r) {
    r.field("interactable", interactable);
    r.field("normalColor", normalColor);
    r.field("highlightedColor", highlightedColor);
    r.field("pressedColor", pressedColor);
    r.field("disabledColor", disabledColor);
    r.field("highlightedPicture", highlightedPicture);
    r.field("pressedPicture", pressedPicture);
    r.field("disabledPicture", disabledPicture);
}

} // namespace zw
