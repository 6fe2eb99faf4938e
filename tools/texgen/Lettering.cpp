/*
 * Turns a short text into one shape made of thick strokes, together with a box that encloses it. A
 * fixed table gives each character its width and its strokes' centre lines in units of cap height.
 * The width function adds up the advances, and the layout function uses that sum to find the left
 * end of the centred text, then walks the characters, scaling, slanting and flipping the points
 * into pixels. Both must count widths and gaps the same way, or the text drifts off its centre.
 */
#include "tools/texgen/Lettering.h"

#include <vector>

namespace zw::tex {

namespace {

constexpr float kStroke = 0.13f; // half the stroke width, per unit of cap height
// Measured between centre lines, so it has to stay above two half strokes: 0.32 - 2 * 0.13 leaves
// 0.06 of clear space between upright neighbours.
constexpr float kGap = 0.32f;    // between glyphs

// The width runs between the centre lines of the outermost strokes, so the ink reaches half a
// stroke further on each side. A width of 0 is therefore valid, as for I, which is a single
// upright.
struct Glyph {
    float width;
    std::vector<std::vector<Vec2>> strokes; // x right, y up, from the baseline
};

// Corners drawn as chamfers so the strokes read as cut from tape, like a racing number.
const Glyph& glyph(char c) {
    // With no strokes it draws nothing and only moves the next glyph along.
    static const Glyph gap{0.45f, {}};
    static const Glyph dash{0.4f, {{{0.0f, 0.5f}, {0.4f, 0.5f}}}};
    static const Glyph one{0.3f, {{{0.0f, 0.78f}, {0.3f, 1.0f}, {0.3f, 0.0f}}}};
    static const Glyph i{0.0f, {{{0.0f, 0.0f}, {0.0f, 1.0f}}}};
    // Looked up by distance from 'A', so the order of the rows must stay alphabetical.
    static const Glyph letters[26] = {
        {0.62f, {{{0.0f, 0.0f}, {0.0f, 0.8f}, {0.18f, 1.0f}, {0.44f, 1.0f}, {0.62f, 0.8f}, {0.62f, 0.0f}}, {{0.0f, 0.45f}, {0.62f, 0.45f}}}}, // A
        {0.6f, {{{0.0f, 0.0f}, {0.0f, 1.0f}, {0.45f, 1.0f}, {0.58f, 0.87f}, {0.58f, 0.62f}, {0.45f, 0.5f}, {0.0f, 0.5f}}, {{0.45f, 0.5f}, {0.6f, 0.37f}, {0.6f, 0.13f}, {0.47f, 0.0f}, {0.0f, 0.0f}}}}, // B
        {0.58f, {{{0.58f, 1.0f}, {0.16f, 1.0f}, {0.0f, 0.84f}, {0.0f, 0.16f}, {0.16f, 0.0f}, {0.58f, 0.0f}}}}, // C
        {0.6f, {{{0.0f, 0.0f}, {0.0f, 1.0f}, {0.42f, 1.0f}, {0.6f, 0.82f}, {0.6f, 0.18f}, {0.42f, 0.0f}, {0.0f, 0.0f}}}}, // D
        {0.55f, {{{0.55f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {0.55f, 0.0f}}, {{0.0f, 0.5f}, {0.42f, 0.5f}}}}, // E
        {0.55f, {{{0.55f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}}, {{0.0f, 0.5f}, {0.42f, 0.5f}}}}, // F
        {0.6f, {{{0.58f, 1.0f}, {0.16f, 1.0f}, {0.0f, 0.84f}, {0.0f, 0.16f}, {0.16f, 0.0f}, {0.6f, 0.0f}, {0.6f, 0.45f}, {0.32f, 0.45f}}}}, // G
        {0.6f, {{{0.0f, 0.0f}, {0.0f, 1.0f}}, {{0.6f, 0.0f}, {0.6f, 1.0f}}, {{0.0f, 0.5f}, {0.6f, 0.5f}}}}, // H
        i, // I
        {0.5f, {{{0.5f, 1.0f}, {0.5f, 0.16f}, {0.34f, 0.0f}, {0.0f, 0.0f}}}}, // J
        {0.6f, {{{0.0f, 0.0f}, {0.0f, 1.0f}}, {{0.6f, 1.0f}, {0.0f, 0.42f}}, {{0.2f, 0.6f}, {0.6f, 0.0f}}}}, // K
        {0.52f, {{{0.0f, 1.0f}, {0.0f, 0.0f}, {0.52f, 0.0f}}}}, // L
        {0.76f, {{{0.0f, 0.0f}, {0.0f, 1.0f}, {0.38f, 0.52f}, {0.76f, 1.0f}, {0.76f, 0.0f}}}}, // M
        {0.62f, {{{0.0f, 0.0f}, {0.0f, 1.0f}, {0.62f, 0.0f}, {0.62f, 1.0f}}}}, // N
        {0.62f, {{{0.16f, 0.0f}, {0.0f, 0.16f}, {0.0f, 0.84f}, {0.16f, 1.0f}, {0.46f, 1.0f}, {0.62f, 0.84f}, {0.62f, 0.16f}, {0.46f, 0.0f}, {0.16f, 0.0f}}}}, // O
        {0.58f, {{{0.0f, 0.0f}, {0.0f, 1.0f}, {0.44f, 1.0f}, {0.58f, 0.86f}, {0.58f, 0.6f}, {0.44f, 0.46f}, {0.0f, 0.46f}}}}, // P
        {0.62f, {{{0.16f, 0.0f}, {0.0f, 0.16f}, {0.0f, 0.84f}, {0.16f, 1.0f}, {0.46f, 1.0f}, {0.62f, 0.84f}, {0.62f, 0.16f}, {0.46f, 0.0f}, {0.16f, 0.0f}}, {{0.36f, 0.26f}, {0.64f, -0.06f}}}}, // Q
        {0.6f, {{{0.0f, 0.0f}, {0.0f, 1.0f}, {0.45f, 1.0f}, {0.6f, 0.86f}, {0.6f, 0.62f}, {0.45f, 0.48f}, {0.0f, 0.48f}}, {{0.3f, 0.48f}, {0.6f, 0.0f}}}}, // R
        {0.58f, {{{0.58f, 1.0f}, {0.14f, 1.0f}, {0.0f, 0.86f}, {0.0f, 0.64f}, {0.14f, 0.5f}, {0.44f, 0.5f}, {0.58f, 0.36f}, {0.58f, 0.14f}, {0.44f, 0.0f}, {0.0f, 0.0f}}}}, // S
        {0.62f, {{{0.0f, 1.0f}, {0.62f, 1.0f}}, {{0.31f, 1.0f}, {0.31f, 0.0f}}}}, // T
        {0.6f, {{{0.0f, 1.0f}, {0.0f, 0.16f}, {0.16f, 0.0f}, {0.44f, 0.0f}, {0.6f, 0.16f}, {0.6f, 1.0f}}}}, // U
        {0.64f, {{{0.0f, 1.0f}, {0.32f, 0.0f}, {0.64f, 1.0f}}}}, // V
        {0.84f, {{{0.0f, 1.0f}, {0.2f, 0.0f}, {0.42f, 0.6f}, {0.64f, 0.0f}, {0.84f, 1.0f}}}}, // W
        {0.62f, {{{0.0f, 0.0f}, {0.62f, 1.0f}}, {{0.0f, 1.0f}, {0.62f, 0.0f}}}}, // X
        {0.62f, {{{0.0f, 1.0f}, {0.31f, 0.5f}, {0.62f, 1.0f}}, {{0.31f, 0.5f}, {0.31f, 0.0f}}}}, // Y
        {0.58f, {{{0.0f, 1.0f}, {0.58f, 1.0f}, {0.0f, 0.0f}, {0.58f, 0.0f}}}}, // Z
    };
    // Zero is a copy of the letter O, so this table must come after `letters`, which has to be
    // filled before it is copied from.
    static const Glyph digits[10] = {
        letters['O' - 'A'],
        one,
        {0.58f, {{{0.0f, 1.0f}, {0.44f, 1.0f}, {0.58f, 0.86f}, {0.58f, 0.64f}, {0.44f, 0.5f}, {0.14f, 0.5f}, {0.0f, 0.36f}, {0.0f, 0.0f}, {0.58f, 0.0f}}}}, // 2
        {0.58f, {{{0.0f, 1.0f}, {0.44f, 1.0f}, {0.58f, 0.86f}, {0.58f, 0.14f}, {0.44f, 0.0f}, {0.0f, 0.0f}}, {{0.16f, 0.5f}, {0.58f, 0.5f}}}}, // 3
        {0.62f, {{{0.46f, 0.0f}, {0.46f, 1.0f}, {0.0f, 0.34f}, {0.62f, 0.34f}}}}, // 4
        {0.58f, {{{0.58f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.54f}, {0.44f, 0.54f}, {0.58f, 0.4f}, {0.58f, 0.14f}, {0.44f, 0.0f}, {0.0f, 0.0f}}}}, // 5
        {0.58f, {{{0.54f, 1.0f}, {0.14f, 1.0f}, {0.0f, 0.86f}, {0.0f, 0.14f}, {0.14f, 0.0f}, {0.44f, 0.0f}, {0.58f, 0.14f}, {0.58f, 0.4f}, {0.44f, 0.54f}, {0.0f, 0.54f}}}}, // 6
        {0.58f, {{{0.0f, 1.0f}, {0.58f, 1.0f}, {0.18f, 0.0f}}}}, // 7
        {0.58f, {{{0.14f, 0.5f}, {0.0f, 0.64f}, {0.0f, 0.86f}, {0.14f, 1.0f}, {0.44f, 1.0f}, {0.58f, 0.86f}, {0.58f, 0.64f}, {0.44f, 0.5f}, {0.14f, 0.5f}, {0.0f, 0.36f}, {0.0f, 0.14f}, {0.14f, 0.0f}, {0.44f, 0.0f}, {0.58f, 0.14f}, {0.58f, 0.36f}, {0.44f, 0.5f}}}}, // 8
        {0.58f, {{{0.04f, 0.0f}, {0.44f, 0.0f}, {0.58f, 0.14f}, {0.58f, 0.86f}, {0.44f, 1.0f}, {0.14f, 1.0f}, {0.0f, 0.86f}, {0.0f, 0.6f}, {0.14f, 0.46f}, {0.58f, 0.46f}}}}, // 9
    };
    // The range checks keep each index inside its table. Lower-case letters match none of them and
    // come out as gaps.
    if (c >= 'A' && c <= 'Z') return letters[c - 'A'];
    if (c >= '0' && c <= '9') return digits[c - '0'];
    if (c == '-') return dash;
    return gap;
}

} // namespace

float letteringWidth(std::string_view text) {
    float w = 0;
    // The first glyph has no gap before it. For "71" this gives 0.58 + 0.32 + 0.3 = 1.2, and the
    // two half strokes at the ends bring it to 1.46. An empty text still measures 0.26.
    for (std::size_t n = 0; n < text.size(); ++n) w += glyph(text[n]).width + (n ? kGap : 0.0f);
    return w + 2 * kStroke;
}

Lettering lettering(std::string_view text, Vec2 centre, float height, float slant) {
    // "71" at height 100 is 146 pixels wide. Centred on x = 200, its first centre line lies at 200
    // - 73 + 13 = 140 and its last at 260, so the ink ends at 273, 73 pixels from the centre on
    // either side.
    const float width = letteringWidth(text) * height;
    // Strokes' centre lines start one half stroke in from the left edge; y grows downwards.
    const Vec2 origin{centre.x - width / 2 + kStroke * height, centre.y + height / 2};
    std::vector<Shape> parts;
    float x = 0;
    for (char c : text) {
        const Glyph& g = glyph(c);
        for (const auto& stroke : g.strokes) {
            std::vector<Vec2> pts;
            for (Vec2 p : stroke) {
                // Lean about the middle of the cap height, so slanting keeps the text centred.
                const float lean = slant * (p.y - 0.5f);
                // The baseline is half a cap height below the centre and y is negated, so a point
                // at height 1 lands half a cap height above the centre.
                pts.push_back(origin + Vec2{(x + p.x + lean) * height, -p.y * height});
            }
            parts.push_back(polyline(std::move(pts), kStroke * height));
        }
        // The gap added after the last glyph does no harm, as `x` is not used again.
        x += g.width + kGap;
    }
    // A generous margin: upright strokes reach 0.63 of the height from the centre, and the tail of
    // Q 0.69, against 0.73 here. Slanting moves a point between baseline and cap height by at most
    // half of `slant`, and the whole of it is allowed for. At height 100 and slant 0.2 the margin
    // is 93 pixels.
    const float reach = height * (0.5f + kStroke + 0.1f) + std::abs(slant) * height;
    return {unite(std::move(parts)), Box{centre.x - width / 2 - reach, centre.y - reach, centre.x + width / 2 + reach, centre.y + reach}};
}

} // namespace zw::tex
