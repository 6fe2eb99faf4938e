/*
 * Keeps a chosen index, a caption and an open flag in step as clicks and code change them. A click
 * on the closed control opens the list; the next click is matched to a row, closes the list and
 * passes a hit on to setValue, which updates the caption and tells the listeners. Hit testing and
 * drawing both take their rows from rowRect, so what is seen and what is clicked agree.
 */
#include "engine/ui/DropDown.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace zw {

void DropDown::reflect(Reflect& r) {
    reflectSelectable(r);
    r.field("options", options);
    r.field("value", value_);
    r.field("captionLabel", captionLabel);
    r.field("caption", caption_);
    r.field("fontSize", fontSize);
    r.field("textColor", textColor);
    r.field("listColor", listColor);
    r.field("chosenColor", chosenColor);
}

void DropDown::setValue(std::int32_t v) {
    // With no options the range is 0..0, which keeps the clamp's bounds in order and the value at
    // 0.
    const std::int32_t last = options.empty() ? 0 : static_cast<std::int32_t>(options.size()) - 1;
    v = std::clamp(v, 0, last);
    // Done before the equality check, so choosing the current option again still replaces a
    // caption that code had set.
    if (!options.empty()) setCaption(options[static_cast<std::size_t>(v)]);
    if (v == value_) return;
    value_ = v;
    // Iterates over a copy, because a listener may add another one and reallocate the vector.
    const auto listeners = listeners_;
    for (const auto& l : listeners) l(value_);
}

const std::string& DropDown::caption() const { return captionLabel ? captionLabel->text : caption_; }

void DropDown::setCaption(const std::string& text) {
    if (captionLabel) captionLabel->text = text;
    else caption_ = text;
}

void DropDown::ClearOptions() {
    options.clear();
    value_ = 0;
    expanded_ = false;
}

void DropDown::AddOptions(const std::vector<std::string>& more) { options.insert(options.end(), more.begin(), more.end()); }

Rect2D DropDown::listRect() const {
    const UiRect* ui = get<UiRect>();
    if (!ui) return {};
    const Rect2D& r = ui->screenRect();
    // Each row is as high as the control. With 3 options and a control at y 100..130, h is 90 and
    // the list spans 10..100; at y 50..80 it would reach -40, so it opens upwards over 80..170.
    const float h = r.height() * static_cast<float>(options.size());
    // Below the caption, unless the window's bottom edge would cut it.
    if (r.min.y - h >= 0) return {{r.min.x, r.min.y - h}, {r.max.x, r.min.y}};
    return {{r.min.x, r.max.y}, {r.max.x, r.max.y + h}};
}

Rect2D DropDown::rowRect(std::size_t i) const {
    const Rect2D list = listRect();
    const float h = options.empty() ? 0 : list.height() / static_cast<float>(options.size());
    // y runs up, so row 0 is at the top: in a list over 10..100 with 3 options, row 1 spans
    // 40..70.
    const float top = list.max.y - h * static_cast<float>(i);
    return {{list.min.x, top - h}, {list.max.x, top}};
}

int DropDown::rowAt(Vec2 p) const {
    if (!expanded_) return -1;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (rowRect(i).contains(p)) return static_cast<int>(i);
    return -1;
}

void DropDown::onPointerClick(const Pointer& p) {
    if (!expanded_) {
        show();
        return;
    }
    // The row is looked up before closing, since rowAt answers -1 for a closed list; closing
    // before setValue means listeners already see it closed.
    const int row = rowAt(p.position);
    expanded_ = false;
    if (row >= 0) setValue(row);
}

void DropDown::drawControl(UiDraw& d) const {
    const FontAtlas* atlas = uiAtlas(static_cast<float>(fontSize), d.scale);
    const float pad = 8 * d.scale;
    if (!captionLabel && atlas && !caption_.empty()) {
        Rect2D box{{d.rect.min.x + pad, d.rect.min.y}, {d.rect.max.x - pad, d.rect.max.y}};
        drawText(d.out, *atlas, layoutText(*atlas, caption_, box, TextAlignment::MiddleLeft, false), textColor * d.tint);
    }
    if (!expanded_) return;
    // The open list goes over every canvas.
    DrawList2D list;
    addQuad(list, listRect(), listColor);
    for (std::size_t i = 0; i < options.size(); ++i) {
        const Rect2D row = rowRect(i);
        if (static_cast<std::int32_t>(i) == value_) addQuad(list, row, chosenColor);
        if (atlas) {
            Rect2D box{{row.min.x + pad, row.min.y}, {row.max.x - pad, row.max.y}};
            drawText(list, *atlas, layoutText(*atlas, options[i], box, TextAlignment::MiddleLeft, false), textColor);
        }
    }
    d.onTop.insert(d.onTop.end(), list.quads.begin(), list.quads.end());
}

} // namespace zw
