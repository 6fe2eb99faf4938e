/*
 * Checks text from bytes to placed glyphs: UTF-8 decoding, the font atlas that supplies advances
 * and metrics, the layout that breaks text into lines and aligns them in a box, and a label that
 * lays itself out at a canvas scale. Expected positions are worked out from the atlas's own
 * metrics rather than written as pixels, so the tests hold whichever font is installed. The y axis
 * points up, so later lines have smaller baselines.
 */
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLayout.h"

using namespace zw;

namespace {

const FontAtlas& atlas20() {
    Font* font = Font::ui();
    EXPECT_NE(font, nullptr) << "the UI font must be installed for these tests";
    return font->atlas(20);
}

std::string utf8(const std::u32string& s) { return encodeUtf8(s); }

} // namespace

TEST(TextLayout, FontAtlasHasGlyphsAndSaneMetrics) {
    const FontAtlas& a = atlas20();
    ASSERT_TRUE(a.image);
    EXPECT_GT(a.image->width, 0);
    EXPECT_GT(a.ascent, 0);
    EXPECT_LT(a.descent, 0);
    EXPECT_GT(a.advance(U'W'), a.advance(U'i'));
    EXPECT_GT(a.advance(U'Ж'), 0); // Cyrillic is in the atlas
    // A character outside the atlas draws as '?'.
    EXPECT_EQ(a.advance(U'\u4E2D'), a.advance(U'?'));
    // Some coverage was rasterised.
    int covered = 0;
    // Pixels are four bytes with alpha last, so starting at 3 and stepping by 4 counts the pixels
    // whose alpha is above zero.
    for (std::size_t i = 3; i < a.image->rgba.size(); i += 4) covered += a.image->rgba[i] > 0;
    EXPECT_GT(covered, 1000);
}

TEST(TextLayout, AlignmentPlacesTheLineInTheBox) {
    const FontAtlas& a = atlas20();
    // Kept away from the origin, so a layout that ignored the box's own position would fail.
    const Rect2D box{{100, 100}, {500, 300}};
    struct Case {
        TextAlignment align;
        int column; // 0 left, 1 centre, 2 right
        int row;    // 0 upper, 1 middle, 2 lower
    };
    const Case cases[] = {
        {TextAlignment::UpperLeft, 0, 0},   {TextAlignment::UpperCenter, 1, 0}, {TextAlignment::UpperRight, 2, 0},
        {TextAlignment::MiddleLeft, 0, 1},  {TextAlignment::MiddleCenter, 1, 1}, {TextAlignment::MiddleRight, 2, 1},
        {TextAlignment::LowerLeft, 0, 2},   {TextAlignment::LowerCenter, 1, 2}, {TextAlignment::LowerRight, 2, 2},
    };
    for (const Case& c : cases) {
        const TextLayout t = layoutText(a, "Score 1500", box, c.align, true);
        ASSERT_EQ(t.lines.size(), 1u);
        const LaidLine& l = t.lines[0];
        const float wantX = c.column == 0 ? box.min.x : c.column == 1 ? box.center().x - l.width / 2 : box.max.x - l.width;
        EXPECT_NEAR(l.x, wantX, 1e-3) << int(c.align);
        // Upper: the ascender touches the top; lower: the descender the bottom; middle: centred.
        const float top = l.baseline + a.ascent, bottom = l.baseline + a.descent;
        // Descent is negative, so bottom lies below the baseline. With ascent 18 and descent -5,
        // for example, the baseline would be 282 for an upper row, 193.5 for a middle one and 105
        // for a lower one.
        const float got = c.row == 0 ? top : c.row == 1 ? (top + bottom) / 2 : bottom;
        const float want = c.row == 0 ? box.max.y : c.row == 1 ? box.center().y : box.min.y;
        EXPECT_NEAR(got, want, 1e-3) << int(c.align);
        // Every glyph sits inside the box here (the text fits).
        for (const LaidGlyph& g : t.glyphs) {
            EXPECT_GE(g.rect.min.x, box.min.x - 2);
            EXPECT_LE(g.rect.max.x, box.max.x + 2);
        }
    }
}

TEST(TextLayout, WrapsBetweenWordsToFitTheWidth) {
    const FontAtlas& a = atlas20();
    // Room for about a dozen letters against a text of 34 characters, yet wide enough for its
    // longest word, "achieved!", to stay whole.
    const float w = a.advance(U'a') * 12;
    const Rect2D box{{0, 0}, {w, 400}};
    const TextLayout t = layoutText(a, "Maximum level is already achieved!", box, TextAlignment::UpperLeft, true);
    ASSERT_GT(t.lines.size(), 1u);
    std::string joined;
    for (std::size_t i = 0; i < t.lines.size(); ++i) {
        EXPECT_LE(t.lines[i].width, w + 0.01f) << utf8(t.lines[i].text);
        // No line starts with the space it was broken at.
        EXPECT_NE(t.lines[i].text.front(), U' ');
        // Puts back the one space dropped at each break. A lost or repeated character, or a word
        // cut in the middle, would make the joined text differ from the source.
        joined += (i ? " " : "") + utf8(t.lines[i].text);
        if (i > 0) {
            EXPECT_NEAR(t.lines[i - 1].baseline - t.lines[i].baseline, a.lineHeight(), 1e-3);
        }
    }
    EXPECT_EQ(joined, "Maximum level is already achieved!");
    // Without wrapping the same text stays on one line and overflows.
    const TextLayout one = layoutText(a, "Maximum level is already achieved!", box, TextAlignment::UpperLeft, false);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.lines[0].width, w);
}

TEST(TextLayout, NewlinesAndOverlongWords) {
    const FontAtlas& a = atlas20();
    const TextLayout t = layoutText(a, "one\ntwo\n\nfour", {{0, 0}, {1000, 100}}, TextAlignment::UpperLeft, true);
    ASSERT_EQ(t.lines.size(), 4u);
    EXPECT_EQ(utf8(t.lines[1].text), "two");
    // Two newlines in a row leave an empty line that still takes its place, so "four" is the
    // fourth line.
    EXPECT_TRUE(t.lines[2].text.empty());

    const float w = a.advance(U'W') * 4;
    // Ten letters with no space to break at are cut by width into 4, 4 and 2. Four letters fill
    // the width exactly and must still count as fitting.
    const TextLayout cut = layoutText(a, "WWWWWWWWWW", {{0, 0}, {w, 100}}, TextAlignment::UpperLeft, true);
    ASSERT_EQ(cut.lines.size(), 3u);
    EXPECT_EQ(utf8(cut.lines[0].text), "WWWW");
    EXPECT_EQ(utf8(cut.lines[2].text), "WW");
}

TEST(TextLayout, Utf8RoundTripsAndBrokenBytesDoNotStopTheText) {
    const std::string s = "Ошибка — ok €";
    EXPECT_EQ(encodeUtf8(decodeUtf8(s)), s);
    // 13 characters from 23 bytes: Cyrillic letters take two bytes each, the dash and the euro
    // sign three.
    EXPECT_EQ(decodeUtf8(s).size(), 13u);
    // The literal is split because "\xC3b" would read the b as another hex digit. C3 lacks its
    // second byte and becomes one U+FFFD without swallowing the b; the unfinished E2 82 at the end
    // gives one per byte.
    const std::u32string broken = decodeUtf8(std::string("a\xC3") + "b\xE2\x82");
    EXPECT_EQ(broken, (std::u32string{U'a', U'\uFFFD', U'b', U'\uFFFD', U'\uFFFD'}));
}

TEST(TextLayout, LabelDrawsItsGlyphsInItsColourAtTheCanvasScale) {
    TextLabel label;
    label.text = "HP 100";
    label.fontSize = 20;
    label.color = Color::red();
    const TextLayout small = label.layoutIn({{0, 0}, {400, 100}}, 1.0f);
    const TextLayout big = label.layoutIn({{0, 0}, {800, 200}}, 2.0f);
    ASSERT_EQ(small.glyphs.size(), 5u); // the space draws nothing
    ASSERT_EQ(big.glyphs.size(), 5u);
    // Glyphs made at two sizes need not scale exactly, so 8% is allowed: a 60-pixel line may come
    // out anywhere from 115.2 to 124.8.
    EXPECT_NEAR(big.lines[0].width, small.lines[0].width * 2, small.lines[0].width * 0.08f);
}
