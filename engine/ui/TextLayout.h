// Text layout: breaks UTF-8 text into lines that fit a box and places each glyph in pixels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Rect2D.h"

namespace zw {

// Where text sits in its box, row by row: upper, middle, lower; left, centre, right.
enum class TextAlignment : std::int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

struct LaidGlyph {
    Rect2D rect;       // pixels, y up
    Vec2 uvMin, uvMax; // uvMin is the glyph's top-left in the atlas
};

struct LaidLine {
    std::u32string text;
    float x = 0;        // pen start, pixels
    float baseline = 0; // pixels
    float width = 0;    // advance sum without trailing spaces
};

struct TextLayout {
    std::vector<LaidLine> lines;
    std::vector<LaidGlyph> glyphs; // visible glyphs only (no spaces)
};

std::u32string decodeUtf8(std::string_view s);
std::string encodeUtf8(std::u32string_view s);

// Lines are broken at '\n' and, with `wrap`, between words (a word wider than the box is broken
// between characters). Text that does not fit the box's height overflows it.
TextLayout layoutText(const FontAtlas& font, std::string_view utf8, const Rect2D& box, TextAlignment alignment,
                      bool wrap);

} // namespace zw
