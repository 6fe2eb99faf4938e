/*
 * Lays out and draws a touch keyboard along the bottom of the screen and turns its keys into edits
 * of a TextInput. layout() builds the rectangles that keyAt(), find() and draw() read, so it has
 * to run before them. start() sets the capitals for a newly opened field, and apply() then carries
 * out one key at a time. The text and the caret stay in the field; what is kept here is the
 * geometry, the shift state and the index of the held key.
 */
#include "engine/ui/OnScreenKeyboard.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLayout.h"

namespace zw {

namespace {

// The spans of a row may not add up to more than this: 12 would make the indent in layout() minus
// half a column and push keys off both sides of the screen.
constexpr int kColumns = 11;
constexpr int kRows = 4;

struct RowKey {
    OnScreenKeyboard::KeyKind kind;
    std::string text;
    int span; // columns
};

using K = OnScreenKeyboard::KeyKind;

// Built once, on the first call. The order of the pushes is the order from left to right, which is
// why Shift goes in before the letters of its row and the other named keys after theirs.
const std::vector<std::vector<RowKey>>& rows() {
    static const std::vector<std::vector<RowKey>> table = [] {
        const char* lines[kRows] = {"1234567890", "qwertyuiop-", "asdfghjkl", "zxcvbnm"};
        std::vector<std::vector<RowKey>> out(kRows);
        out[3].push_back({K::Shift, "Shift", 1});
        for (int r = 0; r < kRows; ++r)
            for (const char* c = lines[r]; *c; ++c) out[r].push_back({K::Character, std::string(1, *c), 1});
        out[0].push_back({K::Backspace, "Backspace", 1});
        out[2].push_back({K::Done, "Done", 2});
        out[3].push_back({K::Space, "Space", 3});
        return out;
    }();
    return table;
}

// Changes a to z alone, so digits and the hyphen come back as they are.
std::string upper(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

const Color kBack{0.07f, 0.09f, 0.12f, 0.94f};
const Color kStrip{0.93f, 0.94f, 0.96f, 1};
const Color kKey{0.24f, 0.27f, 0.32f, 1};
const Color kAction{0.16f, 0.18f, 0.22f, 1};
const Color kDone{0.86f, 0.62f, 0.12f, 1}; // the game's gold: the way out of typing
const Color kHeld{0.45f, 0.5f, 0.58f, 1};
const Color kLabel{0.96f, 0.97f, 0.99f, 1};
const Color kInk{0.08f, 0.09f, 0.11f, 1};

// `px` is already in screen pixels, hence the scale of 1. Without a font the keys are still drawn,
// just without their text.
void label(DrawList2D& out, const std::string& text, const Rect2D& box, float px, const Color& c, TextAlignment a) {
    const FontAtlas* atlas = uiAtlas(px, 1);
    if (!atlas) return;
    drawText(out, *atlas, layoutText(*atlas, text, box, a, false), c);
}

// A left arrow, the usual face of the key that takes a character back.
void backArrow(DrawList2D& out, const Rect2D& key, const Color& c) {
    const float len = std::min(key.width(), key.height()) * 0.42f;
    const float t = std::max(2.0f, len * 0.12f);
    const Vec2 mid = key.center();
    const Vec2 tip{mid.x - len / 2, mid.y};
    addQuad(out, {{tip.x, mid.y - t / 2}, {tip.x + len, mid.y + t / 2}}, c);
    // Each barb is a level bar starting at the tip and then turned about it. The rotation is set
    // on the last quad in the list, so nothing may be added between addQuad and these lines.
    for (float deg : {40.0f, -40.0f}) {
        addQuad(out, {{tip.x, tip.y - t / 2}, {tip.x + len * 0.45f, tip.y + t / 2}}, c);
        out.quads.back().rotation = deg;
        out.quads.back().pivot = tip;
    }
}

} // namespace

void OnScreenKeyboard::layout(Vec2 screen) {
    // A repeated call with the same size costs nothing and keeps the held key. A new size rebuilds
    // the keys, and Key pointers handed out earlier are then no longer valid.
    if (screen.x == screen_.x && screen.y == screen_.y && !keys_.empty()) return;
    screen_ = screen;
    keys_.clear();
    const float column = screen.x / kColumns;
    // Rows a seventh of the height: on a landscape phone a key is then a fingertip high (about
    // 47 CSS pixels at 360), and the keys with the strip leave the top third of the screen showing.
    const float row = std::min(screen.y * 0.14f, column);
    // On 800 by 360 a column is 72.7 wide and a row 50.4 high, the gap 3.5 and the strip 40.3, so
    // the keyboard covers about 245 of the 360. On a narrow upright screen the column width limits
    // the row, so one-column keys never get taller than they are wide.
    const float gap = std::max(2.0f, row * 0.07f);
    const float strip = row * 0.8f;
    area_ = {{0, 0}, {screen.x, kRows * row + strip + gap}};
    preview_ = {{gap, kRows * row + gap}, {screen.x - gap, kRows * row + strip}};
    const auto& table = rows();
    for (int r = 0; r < kRows; ++r) {
        // y runs up, so row 0 has its top at four rows and row 3 stands on the bottom edge.
        const float top = (kRows - r) * row;
        int col = 0;
        for (const RowKey& rk : table[r]) {
            Key k;
            k.kind = rk.kind;
            k.text = rk.text;
            // Short rows sit centred, as on a printed keyboard.
            int used = 0;
            for (const RowKey& x : table[r]) used += x.span;
            // The four rows of the table each add up to 11, which gives no indent; a row of 9
            // would start one column in.
            const float indent = (kColumns - used) * column / 2;
            // Half a gap off each side leaves a whole one between neighbours. A touch there is
            // inside area() but keyAt() returns null for it.
            k.rect = {{indent + col * column + gap / 2, top - row + gap / 2},
                      {indent + (col + rk.span) * column - gap / 2, top - gap / 2}};
            col += rk.span;
            keys_.push_back(std::move(k));
        }
    }
    // The index belonged to the old list of keys.
    held_ = -1;
}

const OnScreenKeyboard::Key* OnScreenKeyboard::keyAt(Vec2 p) const {
    for (const Key& k : keys_)
        if (k.rect.contains(p)) return &k;
    return nullptr;
}

// Compares the stored text, not the face drawn: "a" is found while capitals show, "A" is not.
const OnScreenKeyboard::Key* OnScreenKeyboard::find(const std::string& text) const {
    for (const Key& k : keys_)
        if (k.text == text) return &k;
    return nullptr;
}

void OnScreenKeyboard::start(const TextInput& field) {
    shifted_ = field.text.empty();
    held_ = -1;
}

void OnScreenKeyboard::apply(const Key& key, TextInput& field) {
    switch (key.kind) {
    case KeyKind::Character: {
        const bool letter = key.text.size() == 1 && key.text[0] >= 'a' && key.text[0] <= 'z';
        field.insert(letter && shifted_ ? upper(key.text) : key.text);
        // Only a letter uses up the capital: with shift on, "7" and then "a" types "7A".
        if (letter) shifted_ = false;
        break;
    }
    case KeyKind::Space:
        field.insert(" ");
        shifted_ = true;
        break;
    case KeyKind::Backspace:
        field.backspace();
        // Read after the removal, so taking back the first character brings the capital back,
        // while taking back a space later in the text leaves lower case.
        shifted_ = field.caret() == 0;
        break;
    case KeyKind::Shift: shifted_ = !shifted_; break;
    case KeyKind::Done: field.submit(); break;
    }
}

void OnScreenKeyboard::draw(DrawList2D& out, const TextInput& field, float now) const {
    addQuad(out, area_, kBack);
    addQuad(out, preview_, kStrip);
    // The strip: the field's text, or its placeholder greyed, with the caret at the end of what
    // is typed (the keys type at the field's caret, which is the end unless keys moved it).
    const float stripPx = preview_.height() * 0.55f;
    const float pad = preview_.height() * 0.3f;
    Rect2D textBox{{preview_.min.x + pad, preview_.min.y}, {preview_.max.x - pad, preview_.max.y}};
    if (const std::string count = field.countText(); !count.empty()) {
        // The count is empty unless the limit is above zero, so the cast never sees a negative
        // limit.
        label(out, count, textBox, stripPx * 0.75f, field.length() >= static_cast<std::size_t>(field.characterLimit) ? field.limitColor : field.placeholderColor,
              TextAlignment::MiddleRight);
    }
    const bool empty = field.text.empty();
    label(out, empty ? field.placeholder : field.text, textBox, stripPx, empty ? field.placeholderColor : kInk,
          TextAlignment::MiddleLeft);
    if (const FontAtlas* atlas = uiAtlas(stripPx, 1); atlas && std::fmod(now, 1.0f) < 0.5f) {
        const std::u32string chars = decodeUtf8(field.text);
        float x = textBox.min.x;
        // The text is a public member and can be shortened without moving the caret, so the caret
        // is held to the characters there are.
        for (std::size_t i = 0; i < std::min(field.caret(), chars.size()); ++i) x += atlas->advance(chars[i]);
        const float mid = preview_.center().y;
        addQuad(out, {{x, mid - stripPx * 0.5f}, {x + std::max(2.0f, stripPx * 0.08f), mid + stripPx * 0.5f}}, kInk);
    }

    // All keys have the same height, so the first one gives the letter size for all.
    const float keyPx = keys_.empty() ? 0 : keys_.front().rect.height() * 0.45f;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const Key& k = keys_[i];
        const bool held = static_cast<long>(i) == held_;
        // Later tests win: a held key looks held whatever its kind, Done and a lit Shift included.
        Color back = k.kind == KeyKind::Character || k.kind == KeyKind::Space ? kKey : kAction;
        if (k.kind == KeyKind::Done) back = kDone;
        if (k.kind == KeyKind::Shift && shifted_) back = kHeld;
        if (held) back = kHeld;
        addQuad(out, k.rect, back);
        const Color ink = k.kind == KeyKind::Done ? kInk : kLabel;
        switch (k.kind) {
        case KeyKind::Character:
            label(out, shifted_ ? upper(k.text) : k.text, k.rect, keyPx, ink, TextAlignment::MiddleCenter);
            break;
        case KeyKind::Backspace: backArrow(out, k.rect, ink); break;
        case KeyKind::Shift: label(out, "Aa", k.rect, keyPx * 0.8f, ink, TextAlignment::MiddleCenter); break;
        case KeyKind::Space: label(out, "space", k.rect, keyPx * 0.7f, ink, TextAlignment::MiddleCenter); break;
        case KeyKind::Done: label(out, "Done", k.rect, keyPx * 0.8f, ink, TextAlignment::MiddleCenter); break;
        }
    }
}

} // namespace zw
