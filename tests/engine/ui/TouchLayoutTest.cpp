// The touch layout: controls grown to a fingertip in pixels, what a canvas holds kept inside the
// safe area (backdrops aside), and TouchRect's other place for an object.
#include <gtest/gtest.h>

#include "engine/ui/TouchLayout.h"
#include "engine/ui/TouchRect.h"
#include "tests/engine/ui/UiFixture.h"

using namespace zw;
using zwtest::UiFixture;

namespace {

// Each test leaves the layout off, as every other test expects it.
struct TouchOff {
    ~TouchOff() { TouchLayout::set(false); }
};

} // namespace

// At 1280 x 720 the canvas is one pixel a unit: with a pixel ratio of 2 a finger needs 88. A
// button grows about its pivot to that on each side it lacks it, a larger one keeps its size,
// and what is not a control (a picture) never grows.
TEST(TouchLayout, ControlsGrowAboutTheirPivotToAFingertip) {
    TouchOff off;
    UiFixture f;
    SceneObject& small = f.button("Small", {100, 100}, {40, 30});
    SceneObject& wide = f.button("Wide", {300, 100}, {200, 120});
    SceneObject& picture = f.box("Picture", {600, 100}, {20, 20});
    small.get<UiRect>()->pivot = {0.5f, 0}; // grows sideways from its middle, upwards from its foot
    small.get<UiRect>()->anchoredPosition = {120, 100};
    f.ui.layout(f.w);
    EXPECT_EQ(small.get<UiRect>()->screenRect(), (Rect2D{{100, 100}, {140, 130}})) << "off: as laid out";

    TouchLayout::set(true, 2);
    f.ui.layout(f.w);
    EXPECT_EQ(small.get<UiRect>()->screenRect(), (Rect2D{{76, 100}, {164, 188}}));
    EXPECT_EQ(wide.get<UiRect>()->screenRect(), (Rect2D{{300, 100}, {500, 220}}));
    EXPECT_EQ(picture.get<UiRect>()->screenRect(), (Rect2D{{600, 100}, {620, 120}}));
    ASSERT_EQ(f.ui.controlRects().size(), 2u);
    EXPECT_EQ(f.ui.hitTest({80, 180}), &small) << "the finger hits the grown rectangle";

    // In pixels whatever the canvas's scale: at 2560 x 1440 a unit is two pixels.
    f.ui.setScreenSize({2560, 1440});
    f.ui.layout(f.w);
    EXPECT_FLOAT_EQ(small.get<UiRect>()->screenRect().height(), 88);
}

// A canvas's children are laid out in the screen less the insets (page pixels times the ratio);
// a full-bleed backdrop still covers the whole screen; deeper objects follow their parents.
TEST(TouchLayout, ACanvasKeepsItsChildrenInsideTheSafeArea) {
    TouchOff off;
    UiFixture f;
    auto stretched = [&](const char* name, SceneObject* parent) -> SceneObject& {
        SceneObject& o = f.w.create(name, parent);
        auto& r = o.add<UiRect>();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.size = {0, 0};
        return o;
    };
    SceneObject& bar = stretched("Bar", &f.canvas);
    SceneObject& inner = stretched("Inner", &bar);
    SceneObject& backdrop = stretched("Backdrop", &f.canvas);
    backdrop.get<UiRect>()->fullBleed = true;
    SceneObject& corner = f.button("Corner", {0, 0}, {100, 100});
    TouchLayout::set(true, 2, {30, 5, 20, 10});
    f.ui.layout(f.w);
    EXPECT_EQ(bar.get<UiRect>()->screenRect(), (Rect2D{{60, 20}, {1240, 710}}));
    EXPECT_EQ(inner.get<UiRect>()->screenRect(), bar.get<UiRect>()->screenRect());
    EXPECT_EQ(backdrop.get<UiRect>()->screenRect(), (Rect2D{{0, 0}, {1280, 720}}));
    EXPECT_EQ(corner.get<UiRect>()->screenRect(), (Rect2D{{60, 20}, {160, 120}}));

    // The page's canvas changes its pixels per page pixel: the insets follow.
    TouchLayout::setPixelRatio(1);
    f.ui.layout(f.w);
    EXPECT_EQ(bar.get<UiRect>()->screenRect(), (Rect2D{{30, 10}, {1260, 715}}));
    // Insets wider than the screen leave it no room, never an inside-out one.
    TouchLayout::set(true, 1, {900, 0, 900, 0});
    const Rect2D safe = TouchLayout::safeArea({1280, 720});
    EXPECT_EQ(safe.min.x, safe.max.x);
    EXPECT_GE(safe.min.x, 0);
}

// A TouchRect moves its object once, when it first comes on under the touch layout; game code
// may move it after that. Without the touch layout, or with `place` off, it changes nothing;
// with `shown` off the object stays off under the touch layout.
TEST(TouchLayout, ATouchRectGivesItsObjectItsPhonePlaceOnce) {
    TouchOff off;
    auto make = [](UiFixture& f, const char* name, bool place, bool shown) -> SceneObject& {
        SceneObject& o = f.w.create(name, &f.canvas);
        o.setActive(false);
        auto& r = o.add<UiRect>();
        r.size = {10, 10};
        auto& t = o.add<TouchRect>();
        t.anchorMin = t.anchorMax = {1, 1};
        t.pivot = {1, 1};
        t.size = {200, 100};
        t.place = place;
        t.shown = shown;
        return o;
    };
    {
        UiFixture f;
        SceneObject& o = make(f, "Off", true, false);
        o.setActive(true);
        EXPECT_TRUE(o.activeSelf()) << "shown or not, nothing happens without the touch layout";
        EXPECT_EQ(o.get<UiRect>()->size, (Vec2{10, 10}));
    }
    TouchLayout::set(true, 1);
    UiFixture f;
    SceneObject& moved = make(f, "Moved", true, true);
    SceneObject& kept = make(f, "Kept", false, true);
    SceneObject& hidden = make(f, "Hidden", true, false);
    for (SceneObject* o : {&moved, &kept, &hidden}) o->setActive(true);
    EXPECT_EQ(moved.get<UiRect>()->size, (Vec2{200, 100}));
    EXPECT_EQ(moved.get<UiRect>()->anchorMin, (Vec2{1, 1}));
    f.ui.layout(f.w);
    EXPECT_EQ(moved.get<UiRect>()->screenRect(), (Rect2D{{1080, 620}, {1280, 720}}));
    EXPECT_EQ(kept.get<UiRect>()->size, (Vec2{10, 10}));
    EXPECT_FALSE(hidden.activeSelf());

    moved.get<UiRect>()->anchoredPosition = {-50, 0};
    moved.setActive(false);
    moved.setActive(true);
    EXPECT_EQ(moved.get<UiRect>()->anchoredPosition, (Vec2{-50, 0})) << "placed once: a later move stays";
}
