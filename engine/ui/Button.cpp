/*
 * Draws a button's icon and runs its click calls; nothing is cached, so each draw follows the
 * current state, rect and scale.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/ui/Image.h"

namespace zw {

void Button::reflect(Reflect& r) {
    reflectSelectable(r);
    r.field("onClick", onClick);
    r.field("icon", icon);
    r.field("iconColor", iconColor);
    r.field("iconPadding", iconPadding);
}

void Button::drawControl(UiDraw& d) const {
    if (!icon || !icon->image) return;
    // A 100 by 60 rect with padding 12 at scale 1 leaves 60 - 24 = 36; padding that uses up the
    // rect draws nothing.
    const float side = std::min(d.rect.width(), d.rect.height()) - 2 * iconPadding * d.scale;
    if (side <= 0) return;
    Vec2 c = d.rect.center();
    if (state() == SelectionState::Pressed) c.y -= 2 * d.scale;
    Color col = iconColor * d.tint;
    if (state() == SelectionState::Disabled) col.a *= 0.45f;
    drawPicture(d.out, {{c.x - side / 2, c.y - side / 2}, {c.x + side / 2, c.y + side / 2}}, icon.get(), col, d.scale);
}

void Button::click() {
    if (!interactable) return;
    // Copies: a call may switch scenes, destroy this button or add listeners.
    const std::vector<UiCall> calls = onClick;
    // Both copies are taken before the first call, so listeners added during a click wait for the
    // next.
    const auto listeners = listeners_;
    for (const UiCall& c : calls) c.invoke();
    for (const auto& l : listeners) l();
}

} // namespace zw
