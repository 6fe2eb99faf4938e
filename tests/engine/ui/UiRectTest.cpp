/*
 * Checks how UI rectangles get their place, first as plain arithmetic in two tables and then
 * through whole layouts of a canvas and its children. Sizes and offsets are in canvas units,
 * screenRect() is in pixels, and the canvas scale joins the two. Changes to a rect, a transform or
 * the screen size are read back after another layout() call, so each test changes something, lays
 * out and then looks. The last tests cover shrinking to fit and minimum sizes.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace zw;
using zwtest::UiFixture;

namespace {

// One row of the table: the arguments of UiRect::compute in call order, then the rectangle it
// should give. Rows are filled by position, so a field moved here would silently shift the values
// of every row.
struct RectCase {
    const char* what;
    Rect2D parent;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect2D expected;
};

// The anchors pick a span of the parent, `size` is added to that span, and the pivot's share of
// the result sits at the same share of the span plus `position`. In the quarter row the anchors
// span x 250 to 500 and y 200 to 300; with size 0 the box is 250 by 100, and the offset of 5 moves
// it to (255, 205).
const RectCase kRectCases[] = {
    {"centred point anchor, centred pivot", {{0, 0}, {1280, 720}}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
     {{540, 310}, {740, 410}}},
    {"bottom-left anchor and pivot, offset", {{0, 0}, {1280, 720}}, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
     {{10, 20}, {110, 70}}},
    {"top-right anchor, top-right pivot, inset", {{0, 0}, {1280, 720}}, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50},
     {{1170, 660}, {1270, 710}}},
    {"full stretch fills the parent", {{0, 0}, {1280, 720}}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
     {{0, 0}, {1280, 720}}},
    {"stretch with negative size leaves a margin", {{0, 0}, {1280, 720}}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20},
     {{20, 10}, {1260, 710}}},
    {"horizontal stretch, fixed height at the top", {{0, 0}, {1000, 500}}, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60},
     {{0, 440}, {1000, 500}}},
    {"anchor span of a quarter, pivot in a corner", {{0, 0}, {1000, 400}}, {0.25f, 0.5f}, {0.5f, 0.75f}, {0, 0}, {5, 5}, {0, 0},
     {{255, 205}, {505, 305}}},
    {"pivot at the right moves the box left of its anchor", {{0, 0}, {1000, 400}}, {0.5f, 0}, {0.5f, 0}, {1, 0}, {0, 0}, {100, 40},
     {{400, 0}, {500, 40}}},
    {"parent offset from the origin", {{100, 200}, {300, 400}}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20},
     {{190, 290}, {210, 310}}},
};

} // namespace

TEST(UiRectMaths, Table) {
    for (const RectCase& c : kRectCases) {
        const Rect2D r = UiRect::compute(c.parent, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3) << c.what;
        EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3) << c.what;
        EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-3) << c.what;
        EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-3) << c.what;
    }
}

TEST(UiRectMaths, CanvasScaleTable) {
    struct ScaleCase {
        Vec2 screen;
        float match;
        float expected;
    };
    // Match 0 goes by width alone and 1 by height alone. Between them the two ratios blend as
    // powers: 2560 x 360 has ratios 2 and 0.5, and at 0.5 the result is sqrt(2 * 0.5) = 1, where a
    // plain average would give 1.25.
    const ScaleCase cases[] = {
        {{1280, 720}, 0.5f, 1.0f},  {{2560, 1440}, 0.5f, 2.0f}, {{640, 360}, 0.0f, 0.5f},
        {{2560, 720}, 0.0f, 2.0f},  {{2560, 720}, 1.0f, 1.0f},  {{2560, 360}, 0.5f, 1.0f}, // geometric blend
        {{1920, 1080}, 0.5f, 1.5f}, {{0, 720}, 0.5f, 1.0f}, // a zero-sized window falls back to 1
    };
    for (const ScaleCase& c : cases)
        EXPECT_NEAR(Canvas::scaleFor(c.screen, {1280, 720}, c.match), c.expected, 1e-4)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(UiRectLayout, NestedRectsFollowTheirParentsAndTheCanvasScale) {
    UiFixture f;
    f.ui.setScreenSize({2560, 1440}); // twice the reference: every length doubles on screen
    SceneObject& panel = f.box("Panel", {100, 100}, {400, 200});
    SceneObject& inner = f.w.create("Inner", &panel);
    auto& r = inner.add<UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.size = {-20, -20}; // stretched inside the panel with a 10-unit margin
    SceneObject& corner = f.w.create("Corner", &inner);
    auto& c = corner.add<UiRect>();
    // Pins the object's top-right corner to that of its parent: from (490, 290), 30 units back
    // give (460, 260).
    c.anchorMin = c.anchorMax = c.pivot = {1, 1};
    c.size = {30, 30};

    f.ui.layout(f.w);
    EXPECT_EQ(panel.get<UiRect>()->rect(), (Rect2D{{100, 100}, {500, 300}}));
    EXPECT_EQ(r.rect(), (Rect2D{{110, 110}, {490, 290}}));
    EXPECT_EQ(c.rect(), (Rect2D{{460, 260}, {490, 290}}));
    // rect() stays in canvas units while screenRect() carries the scale: 460 * 2 = 920 and 260 * 2
    // = 520.
    EXPECT_EQ(c.screenRect(), (Rect2D{{920, 520}, {980, 580}}));
    EXPECT_FLOAT_EQ(c.canvasScale(), 2.0f);
}

TEST(UiRectLayout, ChangingAnchorsInCodeMovesTheRectAtTheNextLayout) {
    UiFixture f;
    // With size and offset at zero the rectangle is exactly the anchor span, so the expected edges
    // are the anchors times 1280 and 720.
    SceneObject& label = f.box("Label", {0, 0}, {0, 0});
    auto* r = label.get<UiRect>();
    r->anchorMin = {0.32f, 0.05f};
    r->anchorMax = {1, 0.95f};
    f.ui.layout(f.w);
    EXPECT_NEAR(r->rect().min.x, 0.32f * 1280, 1e-2);
    r->anchorMin = {0.39f, 0.18f};
    r->anchorMax = {0.92f, 0.84f};
    f.ui.layout(f.w);
    EXPECT_NEAR(r->rect().min.x, 0.39f * 1280, 1e-2);
    EXPECT_NEAR(r->rect().max.y, 0.84f * 720, 1e-2);
}

TEST(UiRectLayout, TransformFollowsThePivotAndMovingItMovesTheRect) {
    UiFixture f;
    f.ui.setScreenSize({2560, 1440});
    SceneObject& panel = f.box("Panel", {100, 100}, {400, 200});
    SceneObject& bar = f.box("Bar", {50, 20}, {10, 10}, &panel);
    f.ui.layout(f.w);
    // World position is the pivot (the lower-left corner here) in pixels.
    EXPECT_NEAR(bar.transform().position().x, 300, 1e-3);
    // Parent and own offset add up in units before scaling: (100 + 20) * 2 = 240, and likewise
    // (100 + 50) * 2 = 300 for x.
    EXPECT_NEAR(bar.transform().position().y, 240, 1e-3);
    // Game code raises the bar by 90 pixels through its transform.
    const Vec3 p = bar.transform().position();
    // The next layout has to take this move into anchoredPosition; placing the bar from the old
    // offset would put it back at 240.
    bar.transform().setPosition({p.x, p.y + 90, 0});
    f.ui.layout(f.w);
    EXPECT_NEAR(bar.get<UiRect>()->screenRect().min.y, 330, 1e-3);
    EXPECT_NEAR(bar.get<UiRect>()->anchoredPosition.y, 20 + 45, 1e-3); // 90 px at scale 2
    // And the move survives further layouts and a move of the parent.
    panel.get<UiRect>()->anchoredPosition.x += 10;
    // Laid out twice so that a move counted again on each pass would show. The panel's 10 units
    // are 20 pixels, taking x from 300 to 320, while y stays at 330.
    f.ui.layout(f.w);
    f.ui.layout(f.w);
    EXPECT_NEAR(bar.get<UiRect>()->screenRect().min.x, 320, 1e-3);
    EXPECT_NEAR(bar.get<UiRect>()->screenRect().min.y, 330, 1e-3);
}

TEST(UiRectLayout, SwitchedOffObjectsAreNotLaidOutOrHit) {
    UiFixture f;
    SceneObject& a = f.box("A", {0, 0}, {100, 100});
    f.ui.layout(f.w);
    EXPECT_EQ(f.ui.hitTest({50, 50}), &a);
    a.setActive(false);
    // The hit test is asked after a fresh layout, and the bare canvas behind the box does not
    // count as a hit.
    f.ui.layout(f.w);
    EXPECT_EQ(f.ui.hitTest({50, 50}), nullptr);
}

TEST(UiRectLayout, ReparentingPlacesTheRectInTheNewParentWithoutShiftingIt) {
    UiFixture f;
    f.box("Left", {0, 0}, {200, 200});
    SceneObject& right = f.box("Right", {600, 300}, {200, 200});
    SceneObject& mark = f.box("Mark", {10, 10}, {20, 20}, f.w.find("Left"));
    f.ui.layout(f.w);
    // Keeping the world pose rewrites the local position, which must not be read as a move by game
    // code. If it were, the offset would become (-590, -290) and the mark would stay at pixel (10,
    // 10); instead it keeps its offset of 10 and lands at 610, 310.
    mark.transform().setParent(&right.transform(), true); // keeps the world pose, changes the local one
    f.ui.layout(f.w);
    EXPECT_EQ(mark.get<UiRect>()->anchoredPosition, (Vec2{10, 10}));
    EXPECT_EQ(mark.get<UiRect>()->screenRect(), (Rect2D{{610, 310}, {630, 330}}));
    EXPECT_NEAR(mark.transform().position().x, 610, 1e-3);
}

// A dialog wider than its canvas: it and what is inside it shrink by one factor about its pivot,
// to the canvas less the margin; one that fits, or one that does not ask, is left as it is.
TEST(UiRectLayout, AShrinkToFitRectShrinksWithItsChildrenUntilItFits) {
    UiFixture f;
    // Scaling by height alone keeps the scale at 1 in a 720-high window, so a narrower window only
    // takes away units of width.
    f.canvas.get<Canvas>()->matchWidthOrHeight = 1;
    f.ui.setScreenSize({640, 720}); // 640 units wide at scale 1
    SceneObject& dialog = f.w.create("Dialog", &f.canvas);
    auto& d = dialog.add<UiRect>();
    d.size = {800, 400};
    d.anchoredPosition = {0, 50};
    d.shrinkToFit = true;
    // The margin counts on both sides: 640 - 2 * 20 leaves 600 units for a dialog of 800, hence
    // the factor 0.75.
    d.fitMargin = {20, 0};
    SceneObject& button = f.w.create("Button", &dialog);
    auto& b = button.add<UiRect>();
    b.anchorMin = b.anchorMax = b.pivot = {1, 0};
    b.anchoredPosition = {-40, 20};
    b.size = {200, 60};
    f.ui.layout(f.w);
    const float k = 600.0f / 800.0f;
    EXPECT_NEAR(d.screenRect().min.x, 20, 1e-3);
    EXPECT_NEAR(d.screenRect().max.x, 620, 1e-3);
    EXPECT_NEAR(d.screenRect().center().y, 360 + 50, 1e-3) << "about its pivot, which stays put";
    EXPECT_NEAR(d.screenRect().height(), 400 * k, 1e-3);
    // The shrink factor is multiplied into canvasScale(), here 1 * 0.75, and the child reports the
    // same value.
    EXPECT_FLOAT_EQ(d.canvasScale(), k);
    // The child's offset shrinks as well as its size: 40 units become 30 pixels, so its right edge
    // is at 590.
    EXPECT_NEAR(b.screenRect().max.x, 620 - 40 * k, 1e-3) << "the child keeps its place, shrunk";
    EXPECT_NEAR(b.screenRect().min.y, d.screenRect().min.y + 20 * k, 1e-3);
    EXPECT_NEAR(b.screenRect().width(), 200 * k, 1e-3);
    EXPECT_FLOAT_EQ(b.canvasScale(), k);

    f.ui.setScreenSize({1280, 720});
    f.ui.layout(f.w);
    // The dialog is centred on x 640 and y 410, so its full 800 by 400 runs from (240, 210) to
    // (1040, 610).
    EXPECT_EQ(d.screenRect(), (Rect2D{{240, 210}, {1040, 610}})) << "room enough: as laid out";
    EXPECT_FLOAT_EQ(b.canvasScale(), 1.0f);
    f.ui.setScreenSize({640, 720});
    d.shrinkToFit = false;
    f.ui.layout(f.w);
    // Back in the narrow window without the flag, the dialog keeps its 800 and runs over the
    // edges.
    EXPECT_NEAR(d.screenRect().width(), 800, 1e-3);
}

// A bar stretched along the bottom edge keeps at least its minimum width; with shrinkToFit it
// is laid out at that width and then shrunk, as a whole, to the screen.
TEST(UiRectLayout, AMinimumSizeHoldsAStretchedBarThatThenShrinksToFit) {
    UiFixture f;
    f.canvas.get<Canvas>()->matchWidthOrHeight = 1;
    SceneObject& bar = f.w.create("Bar", &f.canvas);
    auto& b = bar.add<UiRect>();
    b.anchorMin = {0, 0};
    b.anchorMax = {1, 0};
    b.pivot = {0.5f, 0};
    b.size = {0, 100};
    // Only the width has a floor; the zero leaves the height at the 100 set above.
    b.minSize = {1000, 0};
    SceneObject& end = f.w.create("End", &bar);
    auto& e = end.add<UiRect>();
    e.anchorMin = e.anchorMax = e.pivot = {1, 0};
    e.size = {100, 50};
    f.ui.setScreenSize({1280, 720});
    f.ui.layout(f.w);
    EXPECT_EQ(b.screenRect(), (Rect2D{{0, 0}, {1280, 100}})) << "wider than its minimum: stretched";
    f.ui.setScreenSize({800, 720});
    f.ui.layout(f.w);
    // The extra width is shared out about the pivot: 1000 centred on x 400 gives -100 to 900.
    EXPECT_EQ(b.screenRect(), (Rect2D{{-100, 0}, {900, 100}})) << "held at its minimum, off the edges";
    b.shrinkToFit = true;
    f.ui.layout(f.w);
    EXPECT_NEAR(b.screenRect().min.x, 0, 1e-3);
    EXPECT_NEAR(b.screenRect().max.x, 800, 1e-3);
    // The factor is 800 / 1000 = 0.8 and applies to the height too, so 100 becomes 80.
    EXPECT_NEAR(b.screenRect().height(), 80, 1e-3);
    // The child is pinned to the bar's right end, which stood at 900 before the shrink, so
    // reaching 800 shows that it follows the shrunk bar.
    EXPECT_NEAR(e.screenRect().max.x, 800, 1e-3);
    EXPECT_NEAR(e.screenRect().width(), 80, 1e-3);
}
