/*
 * Edits and draws one line of UTF-8 text with a caret counted in code points. Each edit decodes
 * the text, changes it at the caret and encodes it again, so a character of several bytes is never
 * cut. As the text can also be set from outside, the edits first pull the caret back to its end.
 * submit() ends the typing and passes the text to the listeners.
 */
#include "engine/ui/TextInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Utf8.h"
#include "engine/ui/TextLabel.h"

namespace zw {

void TextInput::reflect(Reflect& r) {
    reflectSelectable(r);
    r.field("text", text);
    r.field("placeholder", placeholder);
    r.field("fontSize", fontSize);
    r.field("characterLimit", characterLimit);
    r.field("showCount", showCount);
    r.field("limitColor", limitColor);
    r.field("textColor", textColor);
    r.field("placeholderColor", placeholderColor);
}

void TextInput::focus() {
    if (!interactable) return;
    focused_ = true;
    caret_ = decodeUtf8(text).size();
}

std::size_t TextInput::length() const { return decodeUtf8(text).size(); }

std::string TextInput::countText() const {
    if (!showCount || characterLimit <= 0) return "";
    return std::to_string(length()) + "/" + std::to_string(characterLimit);
}

void TextInput::setCaret(std::size_t c) { caret_ = std::min(c, decodeUtf8(text).size()); }

void TextInput::insert(const std::string& utf8) {
    std::u32string chars = decodeUtf8(text);
    std::u32string add;
    for (char32_t c : decodeUtf8(validUtf8(utf8))) // only whole characters reach the field
        if (c >= 0x20 && c != 0x7F) add.push_back(c); // a one-line field: no control characters
    if (characterLimit > 0) {
        // With a limit of 5 and 3 characters present there is room for 2, and the rest of a longer
        // insert is dropped. A text already over the limit gets no room, where the unsigned
        // subtraction would wrap to a huge number.
        const std::size_t room = static_cast<std::size_t>(characterLimit) > chars.size()
                                     ? static_cast<std::size_t>(characterLimit) - chars.size()
                                     : 0;
        if (add.size() > room) add.resize(room);
    }
    caret_ = std::min(caret_, chars.size());
    chars.insert(caret_, add);
    // Moves by what was really added, after the limit has cut it.
    caret_ += add.size();
    text = encodeUtf8(chars);
}

void TextInput::backspace() {
    std::u32string chars = decodeUtf8(text);
    caret_ = std::min(caret_, chars.size());
    if (caret_ == 0) return;
    chars.erase(caret_ - 1, 1);
    --caret_;
    text = encodeUtf8(chars);
}

void TextInput::deleteForward() {
    std::u32string chars = decodeUtf8(text);
    caret_ = std::min(caret_, chars.size());
    if (caret_ == chars.size()) return;
    chars.erase(caret_, 1);
    text = encodeUtf8(chars);
}

void TextInput::moveCaret(int by) {
    const long n = static_cast<long>(decodeUtf8(text).size());
    // Worked out in signed numbers, so a step left from 0 stays at 0 instead of wrapping round.
    caret_ = static_cast<std::size_t>(std::clamp(static_cast<long>(caret_) + by, 0L, n));
}

void TextInput::submit() {
    // Focus goes first, so a listener that calls focus() again keeps it. The list is copied
    // because a listener may add to it.
    focused_ = false;
    const auto listeners = submitListeners_;
    for (const auto& l : listeners) l(text);
}

void TextInput::drawControl(UiDraw& d) const {
    const FontAtlas* atlas = uiAtlas(static_cast<float>(fontSize), d.scale);
    if (!atlas) return;
    const float pad = 8 * d.scale;
    Rect2D box{{d.rect.min.x + pad, d.rect.min.y}, {d.rect.max.x - pad, d.rect.max.y}};
    if (const std::string count = countText(); !count.empty()) {
        const FontAtlas* small = uiAtlas(static_cast<float>(fontSize) * 0.7f, d.scale);
        if (small) {
            const TextLayout counter = layoutText(*small, count, box, TextAlignment::MiddleRight, false);
            const bool full = length() >= static_cast<std::size_t>(characterLimit);
            drawText(d.out, *small, counter, (full ? limitColor : placeholderColor) * d.tint);
            // The text stops short of the counter.
            float width = 0;
            for (char32_t c : decodeUtf8(count)) width += small->advance(c);
            // Has to come before the text is laid out: a counter 40 pixels wide with a pad of 8
            // moves the right edge in by 48.
            box.max.x -= width + pad;
        }
    }
    const bool showPlaceholder = text.empty() && !focused_;
    const std::string& shown = showPlaceholder ? placeholder : text;
    const TextLayout layout = layoutText(*atlas, shown, box, TextAlignment::MiddleLeft, false);
    drawText(d.out, *atlas, layout, (showPlaceholder ? placeholderColor : textColor) * d.tint);
    // The caret blinks twice a second while focused.
    if (focused_ && std::fmod(d.now, 1.0f) < 0.5f) {
        const std::u32string chars = decodeUtf8(text);
        float x = box.min.x;
        for (std::size_t i = 0; i < std::min(caret_, chars.size()); ++i) x += atlas->advance(chars[i]);
        // A layout without lines has no baseline to offer, so the caret then takes the middle of
        // the box.
        const float base = layout.lines.empty() ? box.center().y : layout.lines[0].baseline;
        addQuad(d.out, {{x, base + atlas->descent}, {x + std::max(1.0f, d.scale * 1.5f), base + atlas->ascent}}, textColor);
    }
}

} // namespace zw
