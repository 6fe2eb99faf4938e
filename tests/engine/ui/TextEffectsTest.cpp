// Text outline, shadow and the bold face: what a label over a bright sky draws.
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace zw;
using zwtest::UiFixture;

namespace {

TextLabel& label(UiFixture& f, const std::string& text) {
    SceneObject& o = f.w.create("Label", &f.canvas);
    auto& r = o.add<UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.anchoredPosition = {100, 100};
    r.size = {400, 100};
    auto& t = o.add<TextLabel>();
    t.text = text;
    t.fontSize = 40;
    t.alignment = TextAlignment::MiddleCenter;
    return t;
}

} // namespace

TEST(TextEffects, ShadowThenOutlineThenTextAtTheirOffsets) {
    if (!Font::ui()) GTEST_SKIP() << "no UI font on this machine";
    UiFixture f;
    f.ui.setScreenSize({2560, 1440}); // canvas scale 2
    TextLabel& t = label(f, "A");
    t.color = Color::white();
    f.frame();
    ASSERT_EQ(f.w.overlay().quads.size(), 1u);
    const Quad2D plain = f.w.overlay().quads[0];

    t.shadowColor = Color{0, 0, 0, 0.5f};
    t.shadowOffset = {3, -4};
    t.outlineColor = Color::black();
    t.outlineWidth = 2;
    t.setAlpha(0.5f);
    f.frame();
    const auto& q = f.w.overlay().quads;
    ASSERT_EQ(q.size(), 10u); // shadow, eight outline copies, the glyph
    EXPECT_EQ(q[0].min, (plain.min + Vec2{6, -8}));
    EXPECT_FLOAT_EQ(q[0].color.a, 0.25f); // the shadow fades with the text
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (std::size_t i = 1; i < 9; ++i) {
        EXPECT_EQ(q[i].color, (Color{0, 0, 0, 0.5f}));
        const Vec2 d = q[i].min - plain.min;
        EXPECT_NEAR(d.magnitude(), 4.0f, 1e-3f); // 2 canvas units all round
        lo = {std::min(lo.x, d.x), std::min(lo.y, d.y)};
        hi = {std::max(hi.x, d.x), std::max(hi.y, d.y)};
    }
    EXPECT_EQ(lo, (Vec2{-4, -4}));
    EXPECT_EQ(hi, (Vec2{4, 4}));
    EXPECT_EQ(q[9].min, plain.min);
    EXPECT_EQ(q[9].color, (Color{1, 1, 1, 0.5f}));
}

TEST(TextEffects, BoldIsAHeavierFaceOfTheSameSize) {
    if (!Font::ui()) GTEST_SKIP() << "no UI font on this machine";
    ASSERT_NE(Font::uiBold(), Font::ui()) << "DejaVu Sans Bold missing (fonts-dejavu-core)";
    const FontAtlas* regular = uiAtlas(40, 1);
    const FontAtlas* bold = uiAtlas(40, 1, true);
    ASSERT_TRUE(regular && bold);
    EXPECT_NE(regular->image, bold->image);
    EXPECT_EQ(bold->pixelSize, 40);
    EXPECT_GT(bold->advance(U'W'), regular->advance(U'W'));

    UiFixture f;
    TextLabel& t = label(f, "Go");
    t.bold = true;
    f.frame();
    ASSERT_EQ(f.w.overlay().quads.size(), 2u);
    EXPECT_EQ(f.w.overlay().quads[0].image, bold->image);
}
