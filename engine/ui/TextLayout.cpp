/*
 * Converts between UTF-8 and code points, and turns text into positioned glyphs. layoutText
 * decodes the string, splits it at line breaks and lets wrapParagraph append one or more rows per
 * paragraph. Only when the row count is known can it place the block vertically and walk a pen
 * along each baseline.
 */
#include "engine/ui/TextLayout.h"

namespace zw {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of bytes that follow: 0xC3 >> 5 is 6, so one.
        // A stray continuation byte such as 0x80 matches no pattern and gives -1.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // The last byte of the sequence must lie inside the string, so a character cut off at the
        // end counts as broken.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc >> 6) == 2;
            // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD'); // a broken sequence shows as one replacement character
            // Skips one byte only, so a valid character right after the broken lead byte is still
            // decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += 1 + static_cast<std::size_t>(extra);
    }
    return out;
}

// Picks the shortest form for each value: 0xE9 is below 0x800 and becomes C3 A9.
std::string encodeUtf8(std::u32string_view s) {
    std::string out;
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

namespace {

// Trailing spaces don't count, so they neither force a wrap nor push right-aligned or centred text
// sideways.
float widthOf(const FontAtlas& font, std::u32string_view s) {
    while (!s.empty() && s.back() == U' ') s.remove_suffix(1);
    float width = 0;
    for (char32_t c : s) width += font.advance(c);
    return width;
}

// Greedy word wrap of one paragraph (no '\n' inside).
void wrapParagraph(const FontAtlas& font, std::u32string_view para, float maxWidth, bool wrap,
                   std::vector<std::u32string>& out) {
    if (!wrap || widthOf(font, para) <= maxWidth) {
        out.emplace_back(para);
        return;
    }
    std::u32string line;
    std::size_t i = 0;
    while (i <= para.size()) {
        // Next word, with the spaces before it.
        std::size_t wordStart = i;
        while (wordStart < para.size() && para[wordStart] == U' ') ++wordStart;
        std::size_t wordEnd = wordStart;
        while (wordEnd < para.size() && para[wordEnd] != U' ') ++wordEnd;
        if (wordStart == para.size() && wordEnd == wordStart) break; // only trailing spaces left
        std::u32string_view spaces = para.substr(i, wordStart - i);
        std::u32string_view word = para.substr(wordStart, wordEnd - wordStart);
        std::u32string candidate = line;
        // Spaces are kept only between words on the same row. When "ab  cd" breaks, the rows are
        // "ab" and "cd".
        if (!line.empty()) candidate += spaces;
        candidate += word;
        // An empty row takes its word whatever the width; the loop below cuts it if needed.
        if (widthOf(font, candidate) <= maxWidth || line.empty()) {
            line = std::move(candidate);
        } else {
            out.push_back(std::move(line));
            line.assign(word);
        }
        // A single word wider than the box is cut between characters.
        while (widthOf(font, line) > maxWidth && line.size() > 1) {
            // Starting at one guarantees progress even if a single character is wider than the
            // box. With advances of 10 and a width of 25, "abcde" becomes "ab", "cd" and "e", and
            // the next word may still join "e".
            std::size_t fits = 1;
            float width = font.advance(line[0]);
            while (fits < line.size() && width + font.advance(line[fits]) <= maxWidth) width += font.advance(line[fits++]);
            out.push_back(line.substr(0, fits));
            line.erase(0, fits);
        }
        i = wordEnd;
        if (wordEnd == para.size()) break;
    }
    out.push_back(std::move(line));
}

} // namespace

TextLayout layoutText(const FontAtlas& font, std::string_view utf8, const Rect2D& box, TextAlignment alignment,
                      bool wrap) {
    TextLayout result;
    const std::u32string text = decodeUtf8(utf8);
    std::vector<std::u32string> rows;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find(U'\n', start);
        std::u32string_view para = std::u32string_view(text).substr(start, nl == std::u32string::npos ? nl : nl - start);
        // The small slack keeps float rounding from wrapping text in a box of exactly its width.
        // An empty paragraph still adds a row, so blank lines take up height and `rows` is never
        // empty below.
        wrapParagraph(font, para, box.width() + 0.01f, wrap, rows);
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }

    const int a = static_cast<int>(alignment);
    // The enum counts row by row: MiddleRight is 5, so column 2 and row 1. Values outside 0 to 8
    // fall back to the upper left.
    const int column = (a >= 0 && a <= 8) ? a % 3 : 0;
    const int row = (a >= 0 && a <= 8) ? a / 3 : 0;
    const float lh = font.lineHeight();
    // Runs from the first row's ascent to the last row's descent, which is negative as y points
    // up. Ascent 12, descent -4, line height 18 and three rows give 16 + 36 = 52. Centred on y =
    // 50, the top is 76 and the baselines are 64, 46 and 28.
    const float blockHeight = font.ascent - font.descent + lh * static_cast<float>(rows.size() - 1);
    float top = box.max.y;
    if (row == 1) top = box.center().y + blockHeight * 0.5f;
    if (row == 2) top = box.min.y + blockHeight;

    float baseline = top - font.ascent;
    for (std::u32string& r : rows) {
        LaidLine line;
        line.width = widthOf(font, r);
        line.x = column == 0 ? box.min.x : column == 1 ? box.center().x - line.width * 0.5f : box.max.x - line.width;
        line.baseline = baseline;
        float pen = line.x;
        for (char32_t c : r) {
            const Glyph& g = font.glyph(c);
            if (g.x1 > g.x0 && g.y1 > g.y0)
                result.glyphs.push_back({{{pen + g.x0, baseline + g.y0}, {pen + g.x1, baseline + g.y1}}, g.uvMin, g.uvMax});
            // Advances for blank glyphs too, otherwise spaces would vanish.
            pen += g.advance;
        }
        line.text = std::move(r);
        result.lines.push_back(std::move(line));
        baseline -= lh;
    }
    return result;
}

} // namespace zw
