#include "engine/ui/Button.h"

namespace zw {

void Button::reflect(Reflect& r) {
    reflectSelectable(r);
    r.field("onClick", onClick);
}

void Button::click() {
    if (!interactable) return;
    // Copies: a call may switch scenes, destroy this button or add listeners.
    const std::vector<UiCall> calls = onClick;
    const auto listeners = listeners_;
    for (const UiCall& c : calls) c.invoke();
    for (const auto& l : listeners) l();
}

} // namespace zw
