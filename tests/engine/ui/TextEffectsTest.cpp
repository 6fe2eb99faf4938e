// Text outline, shadow and the bold face: what a label over a bright sky draws.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "UiFixture.h"

using namespace zw;
using zwtest::UiFixture;

namespace {

// Adds a label on the fixture's canvas. With anchors and pivot all at the parent's minimum corner,
// its rectangle runs from (100, 100) to (500, 200) in canvas units. The label belongs to the
// fixture's world, so the reference must not outlive f.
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
    // The quad counts below rest on real glyphs, so without a font there is nothing to check.
    if (!Font::ui()) GTEST_SKIP() << "no UI font on this machine";
    UiFixture f;
    f.ui.setScreenSize({2560, 1440}); // canvas scale 2
    TextLabel& t = label(f, "A");
    t.color = Color::white();
    f.frame();
    ASSERT_EQ(f.w.overlay().quads.size(), 1u);
    // Copied by value, because the next frame refills the list; it is the reference position for
    // every offset below.
    const Quad2D plain = f.w.overlay().quads[0];

    t.shadowColor = Color{0, 0, 0, 0.5f};
    t.shadowOffset = {3, -4};
    t.outlineColor = Color::black();
    t.outlineWidth = 2;
    // The text's alpha multiplies into each layer: the shadow's 0.5 becomes 0.25, and the opaque
    // outline and glyph become 0.5.
    t.setAlpha(0.5f);
    f.frame();
    const auto& q = f.w.overlay().quads;
    ASSERT_EQ(q.size(), 10u); // shadow, eight outline copies, the glyph
    // The offset (3, -4) is in canvas units, so at scale 2 it moves the shadow by (6, -8).
    EXPECT_EQ(q[0].min, (plain.min + Vec2{6, -8}));
    EXPECT_FLOAT_EQ(q[0].color.a, 0.25f); // the shadow fades with the text
    // The bounds start inside out, so the first copy's offset replaces both.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (std::size_t i = 1; i < 9; ++i) {
        EXPECT_EQ(q[i].color, (Color{0, 0, 0, 0.5f}));
        const Vec2 d = q[i].min - plain.min;
        EXPECT_NEAR(d.magnitude(), 4.0f, 1e-3f); // 2 canvas units all round
        lo = {std::min(lo.x, d.x), std::min(lo.y, d.y)};
        hi = {std::max(hi.x, d.x), std::max(hi.y, d.y)};
    }
    // Every copy is 4 pixels away, so reaching ±4 on both axes means the copies surround the glyph
    // and are not bunched on one side.
    EXPECT_EQ(lo, (Vec2{-4, -4}));
    EXPECT_EQ(hi, (Vec2{4, 4}));
    // The glyph comes last, so it covers the copies, and the effects have not shifted it.
    EXPECT_EQ(q[9].min, plain.min);
    EXPECT_EQ(q[9].color, (Color{1, 1, 1, 0.5f}));
}

TEST(TextEffects, BoldIsAHeavierFaceOfTheSameSize) {
    if (!Font::ui()) GTEST_SKIP() << "no UI font on this machine";
    ASSERT_NE(Font::uiBold(), Font::ui()) << "DejaVu Sans Bold missing (fonts-dejavu-core)";
    // Size 40 at scale 1 matches the label drawn below, so its quads can be compared with this
    // atlas's image.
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

namespace {

// Applies the change before the first frame, in a fixture of its own, so no earlier layout can
// influence the result. The quads are returned as a copy because the fixture ends with the call.
std::vector<Quad2D> drawnAlone(const std::function<void(TextLabel&, UiRect&)>& setUp) {
    UiFixture f;
    TextLabel& t = label(f, "Lap 1 of 3");
    setUp(t, *t.get<UiRect>());
    f.frame();
    return f.w.overlay().quads;
}

} // namespace

// A label keeps its layout between frames; each change that moves its glyphs must show the
// next frame exactly as a label set up that way from the start draws it.
TEST(TextEffects, AChangedLabelDrawsLikeOneBuiltThatWay) {
    if (!Font::ui()) GTEST_SKIP() << "no UI font on this machine";
    // Each change is kept as a function so that it can be applied twice: to a label already drawn
    // and to a fresh one.
    const std::vector<std::pair<const char*, std::function<void(TextLabel&, UiRect&)>>> changes{
        {"text", [](TextLabel& t, UiRect&) { t.text = "Lap 2 of 3"; }},
        {"same length text", [](TextLabel& t, UiRect&) { t.text = "Lap 1 of 4"; }},
        {"narrower box wraps", [](TextLabel&, UiRect& r) { r.size = {90, 100}; }},
        {"moved box", [](TextLabel&, UiRect& r) { r.anchoredPosition = {130, 60}; }},
        {"alignment", [](TextLabel& t, UiRect&) { t.alignment = TextAlignment::LowerRight; }},
        {"no wrap", [](TextLabel& t, UiRect& r) { r.size = {90, 100}, t.wrap = false; }},
        {"font size", [](TextLabel& t, UiRect&) { t.fontSize = 24; }},
        {"bold", [](TextLabel& t, UiRect&) { t.bold = true; }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        UiFixture f;
        TextLabel& t = label(f, "Lap 1 of 3");
        // This frame gives the label a layout to keep. Without it the change would meet a label
        // never laid out, and a stale layout could not show up.
        f.frame();
        const std::vector<Quad2D> before = f.w.overlay().quads;
        change(t, *t.get<UiRect>());
        f.frame();
        const std::vector<Quad2D> expected = drawnAlone(change);
        const auto& q = f.w.overlay().quads;
        ASSERT_EQ(q.size(), expected.size());
        // Guards against a change that alters nothing, which would match the fresh label
        // trivially.
        bool moved = q.size() != before.size();
        for (std::size_t i = 0; i < q.size(); ++i) {
            EXPECT_EQ(q[i].min, expected[i].min);
            EXPECT_EQ(q[i].max, expected[i].max);
            EXPECT_EQ(q[i].uvMin, expected[i].uvMin);
            EXPECT_EQ(q[i].image, expected[i].image);
            // When the glyph counts differ, moved is already true and the test stops there, so
            // before[i] is never read past its end.
            moved = moved || q[i].min != before[i].min || q[i].uvMin != before[i].uvMin || q[i].image != before[i].image;
        }
        EXPECT_TRUE(moved) << "the change should show in the glyphs";
    }
}
