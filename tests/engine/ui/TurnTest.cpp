// Turned UI objects (dial needles): an object's own rotation turns what it draws about its
// pivot, takes its children along, and pointers hit the turned shape.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>

#include "UiFixture.h"

using namespace zw;
using zwtest::uiJournal;
using zwtest::UiFixture;

namespace {

using Corners = std::array<Vec2, 4>;

// A point turned by `deg` counter-clockwise about `c`.
Vec2 turned(Vec2 p, Vec2 c, float deg) {
    const float a = deg * 3.14159265358979f / 180.0f;
    const Vec2 d = p - c;
    return {c.x + d.x * std::cos(a) - d.y * std::sin(a), c.y + d.x * std::sin(a) + d.y * std::cos(a)};
}

Corners plain(Vec2 min, Vec2 max) { return {Vec2{min.x, min.y}, Vec2{max.x, min.y}, Vec2{max.x, max.y}, Vec2{min.x, max.y}}; }

void expectCorners(const Quad2D& q, const Corners& want) {
    const Corners got = q.corners();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 0.01f) << "corner " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 0.01f) << "corner " << i;
    }
}

void turn(SceneObject& o, float deg) { o.transform().setLocalEulerAngles({0, 0, deg}); }

} // namespace

TEST(UiTurn, ANeedleTurnsAboutItsPivot) {
    struct Case {
        float degrees;
        Corners want;
    };
    // A 100 × 10 needle whose pivot is the middle of its left end, at (600, 300).
    const Case cases[] = {
        {0, plain({600, 295}, {700, 305})},
        {90, {Vec2{605, 300}, Vec2{605, 400}, Vec2{595, 400}, Vec2{595, 300}}},
        {-90, {Vec2{595, 300}, Vec2{595, 200}, Vec2{605, 200}, Vec2{605, 300}}},
        {180, {Vec2{600, 305}, Vec2{500, 305}, Vec2{500, 295}, Vec2{600, 295}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        UiFixture f;
        SceneObject& needle = f.box("Needle", {600, 300}, {100, 10});
        needle.get<UiRect>()->pivot = {0, 0.5f};
        turn(needle, c.degrees);
        f.frame();
        ASSERT_EQ(f.w.overlay().quads.size(), 1u);
        expectCorners(f.w.overlay().quads[0], c.want);
    }
}

TEST(UiTurn, ChildrenTurnWithTheirParentAndTurnsAdd) {
    UiFixture f;
    // A 200 × 200 dial centred on (200, 200); a 50 × 20 mark at its lower-left corner.
    SceneObject& dial = f.box("Dial", {200, 200}, {200, 200});
    dial.get<UiRect>()->pivot = {0.5f, 0.5f};
    SceneObject& mark = f.box("Mark", {0, 0}, {50, 20}, &dial);
    turn(dial, 90);
    f.frame();
    auto& q = f.w.overlay().quads;
    ASSERT_EQ(q.size(), 2u);
    expectCorners(q[1], {Vec2{300, 100}, Vec2{300, 150}, Vec2{280, 150}, Vec2{280, 100}});

    // Turned back by its own pivot (its lower-left corner) the mark keeps its shape upright and
    // only moves to where the dial's turn carried that corner.
    turn(dial, 30);
    turn(mark, -30);
    f.frame();
    ASSERT_EQ(q.size(), 2u);
    const Vec2 corner = turned({100, 100}, {200, 200}, 30);
    expectCorners(q[1], plain(corner, corner + Vec2{50, 20}));
    EXPECT_EQ(q[1].rotation, 0);

    // Two turns that do not cancel: the mark about its corner, then everything about the dial.
    turn(mark, 45);
    f.frame();
    Corners want = plain({100, 100}, {150, 120});
    for (Vec2& p : want) p = turned(turned(p, {100, 100}, 45), {200, 200}, 30);
    expectCorners(q[1], want);

    // Frames later only the dial moves, then only it turns: the mark's own turn is unchanged
    // and must still follow both.
    for (const auto& [shift, dialDeg] : {std::pair{Vec2{40, 0}, 30.0f}, std::pair{Vec2{40, 0}, 75.0f}}) {
        dial.get<UiRect>()->anchoredPosition = Vec2{200, 200} + shift;
        turn(dial, dialDeg);
        f.frame();
        Corners moved = plain(Vec2{100, 100} + shift, Vec2{150, 120} + shift);
        for (Vec2& p : moved) p = turned(turned(p, Vec2{100, 100} + shift, 45), Vec2{200, 200} + shift, dialDeg);
        expectCorners(q[1], moved);
    }
}

TEST(UiTurn, PointersHitTheTurnedShape) {
    UiFixture f;
    // A 200 × 20 bar standing up once turned: its pivot (left end, middle) at (400, 300).
    SceneObject& bar = f.button("Bar", {400, 300}, {200, 20});
    bar.get<UiRect>()->pivot = {0, 0.5f};
    turn(bar, 90);
    f.input.tap(0, {500, 300}); // on the bar as laid out, beside it once turned
    f.frame();
    EXPECT_TRUE(uiJournal().empty());
    f.input.tap(0, {400, 450}); // above the pivot: on the turned bar
    f.frame();
    EXPECT_EQ(uiJournal(), (std::vector<std::string>{"Bar.down0", "Bar.up0", "Bar.click"}));
}
