/*
 * Checks the quads the UI leaves in the world's overlay and how a slider turns pointer positions
 * into values. Objects are set up through UiFixture, a frame is run, and overlay().quads is read
 * in drawing order. A changed field shows only after another frame, because each frame refills the
 * list.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Slider.h"

using namespace zw;
using zwtest::UiFixture;

TEST(UiRender, QuadsFollowDrawOrderAndTheCanvasScale) {
    UiFixture f;
    // This screen size gives a canvas scale of 2, so the 100 × 50 box is expected as a 200 × 100
    // quad.
    f.ui.setScreenSize({2560, 1440});
    SceneObject& back = f.box("Back", {0, 0}, {100, 50});
    back.get<Image>()->color = Color::blue();
    SceneObject& label = f.w.create("Label", &back);
    auto& r = label.add<UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.size = {0, 0};
    auto& text = label.add<TextLabel>();
    text.text = "Go";
    text.color = Color::green();
    SceneObject& hidden = f.box("Hidden", {0, 0}, {10, 10});
    hidden.setActive(false);
    f.frame();
    const auto& q = f.w.overlay().quads;
    ASSERT_EQ(q.size(), 3u); // the image, then two glyphs; nothing from the switched-off box
    EXPECT_EQ(q[0].min, (Vec2{0, 0}));
    EXPECT_EQ(q[0].max, (Vec2{200, 100}));
    EXPECT_EQ(q[0].color, Color::blue());
    // A box without a picture carries no image, while glyph quads must point to one.
    EXPECT_FALSE(q[0].image);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(q[i].color, Color::green());
        ASSERT_TRUE(q[i].image);
        EXPECT_GE(q[i].min.x, 0);
        EXPECT_LE(q[i].max.y, 100);
        EXPECT_LT(q[i].uvMin.x, q[i].uvMax.x);
    }
    // The next frame starts from an empty list.
    f.frame();
    EXPECT_EQ(f.w.overlay().quads.size(), 3u);
}

TEST(UiRender, TransparentAndEmptyThingsDrawNothing) {
    UiFixture f;
    f.box("Clear", {0, 0}, {100, 100}).get<Image>()->setAlpha(0);
    // Here the rectangle has no width, whereas the box above has an area but no opacity.
    f.box("Flat", {0, 0}, {0, 100});
    f.frame();
    EXPECT_TRUE(f.w.overlay().quads.empty());
}

TEST(Slider, ValueClampsRoundsAndFollowsThePointer) {
    UiFixture f;
    SceneObject& obj = f.box("Progress", {100, 100}, {400, 20});
    Slider& s = obj.add<Slider>();
    std::vector<float> heard;
    s.addListener([&](float v) { heard.push_back(v); });
    s.setValue(0.5f);
    EXPECT_FLOAT_EQ(s.value(), 0.5f);
    s.setValue(3);
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    s.setValue(1.0f); // no change, no notice
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f}));

    s.minValue = 0;
    s.maxValue = 10;
    s.wholeNumbers = true;
    // (200 - 100) / 400 is 0.25 of the bar, which on the 0 to 10 range is 2.5.
    f.input.press(0, {200, 110}); // a quarter along
    f.frame();
    EXPECT_FLOAT_EQ(s.value(), 3.0f); // 2.5 rounded
    // 500 units along a 400-unit bar would be 12.5; the value stops at maxValue.
    f.input.moveTo(0, {600, 110});    // dragged past the end
    f.frame();
    EXPECT_FLOAT_EQ(s.value(), 10.0f);
    f.input.release(0);
    f.frame();
    // The fill covers the value's share of the bar.
    s.setValue(5);
    f.frame();
    // The fill is picked out by colour among the slider's quads; the flag keeps the test from
    // passing when no quad matches. Value 5 of 10 fills half of 400, hence 200.
    bool foundFill = false;
    for (const Quad2D& q : f.w.overlay().quads)
        if (q.color == s.fillColor) {
            foundFill = true;
            EXPECT_NEAR(q.max.x - q.min.x, 200, 1e-3);
        }
    EXPECT_TRUE(foundFill);
}

TEST(UiRender, ColourChannelsAboveOneDrawAtFullIntensity) {
    UiFixture f;
    // Channels of 255 must come out as 1, which makes the quad equal to plain red.
    f.box("Sign", {0, 0}, {100, 100}).get<Image>()->color = Color{255, 0, 0, 255};
    f.frame();
    ASSERT_EQ(f.w.overlay().quads.size(), 1u);
    EXPECT_EQ(f.w.overlay().quads[0].color, Color::red());
}

// Headless, a renderer that draws nothing marks the overlay unseen: the UI stops filling it,
// yet lays out and routes pointers as before.
TEST(UiRender, AnUnseenOverlayStaysEmptyAndClicksStillLand) {
    UiFixture f;
    f.button("Go", {100, 100}, {200, 80});
    f.frame();
    EXPECT_EQ(f.w.overlay().quads.size(), 1u);

    // Set after a frame that drew a quad, so the next one must also clear what was there.
    f.w.overlay().unseen = true;
    f.input.tap(0, {150, 120});
    f.frame();
    EXPECT_TRUE(f.w.overlay().quads.empty());
    EXPECT_EQ(zwtest::uiJournal(), (std::vector<std::string>{"Go.down0", "Go.up0", "Go.click"}));
    // Hit testing has to work from the layout, as there are no quads left to consult.
    EXPECT_EQ(f.ui.hitTest({150, 120}), f.w.find("Go"));
}
