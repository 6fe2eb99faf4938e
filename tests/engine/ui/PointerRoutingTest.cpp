/*
 * Feeds scripted pointer input to the UI and checks which objects heard it, mostly by comparing
 * the journal, elsewhere by the colours drawn. A test places buttons through its own UiFixture,
 * queues input on f.input, and runs f.frame() to have it routed. Input split over several frames
 * plays out a held pointer, so where the frame() calls stand is part of each case. The whole
 * journal is compared, so an extra or misplaced event fails as surely as a lost one.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace zw;
using zwtest::uiJournal;
using zwtest::UiFixture;

using Lines = std::vector<std::string>;

TEST(PointerRouting, TopMostTargetTakesTheDownAndTheClick) {
    UiFixture f;
    f.button("Back", {0, 0}, {200, 200});
    f.button("Front", {100, 100}, {200, 200}); // created later: drawn over Back
    // A tap is a press and a release routed within a single frame, so one frame() yields down, up
    // and click.
    f.input.tap(0, {150, 150});                // where both overlap
    f.frame();
    EXPECT_EQ(uiJournal(), (Lines{"Front.down0", "Front.up0", "Front.click"}));

    // The journal keeps growing across frames; left uncleared, the second list would still begin
    // with Front's three lines.
    uiJournal().clear();
    f.input.tap(0, {50, 50}); // only Back is there
    f.frame();
    EXPECT_EQ(uiJournal(), (Lines{"Back.down0", "Back.up0", "Back.click"}));
}

TEST(PointerRouting, AChildIsOverItsParentAndALabelDoesNotSwallowTheClick) {
    UiFixture f;
    SceneObject& parent = f.button("Parent", {0, 0}, {300, 300});
    f.button("Child", {0, 0}, {100, 100}, &parent);
    SceneObject& caption = f.w.create("Caption", &parent);
    auto& r = caption.add<UiRect>();
    // Anchors on the parent's opposite corners with no extra size stretch the caption over the
    // whole parent, so it lies under both taps and could take either.
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.size = {0, 0};
    caption.add<TextLabel>().text = "Go"; // labels are not raycast targets by default
    f.input.tap(0, {50, 50});
    // (200, 200) is outside Child's 100-unit square, so this tap falls to Parent. Its own pointer
    // id keeps the two taps apart in the journal.
    f.input.tap(1, {200, 200});
    f.frame();
    EXPECT_EQ(uiJournal(), (Lines{"Child.down0", "Child.up0", "Child.click", "Parent.down1", "Parent.up1", "Parent.click"}));
}

TEST(PointerRouting, UpGoesToTheObjectThatTookTheDownWhereverItLifts) {
    UiFixture f;
    f.button("A", {0, 0}, {100, 100});
    f.button("B", {200, 0}, {100, 100});
    f.input.press(0, {50, 50});
    f.frame();
    // Moving in a frame of its own puts the held pointer over B before it lifts, so the test also
    // shows that dragging onto B gives B no down.
    f.input.moveTo(0, {250, 50});
    f.frame();
    f.input.release(0, {250, 50}); // over B
    f.frame();
    // A hears the up, nobody clicks (the up is not over A), B hears nothing.
    EXPECT_EQ(uiJournal(), (Lines{"A.down0", "A.up0"}));

    uiJournal().clear();
    f.input.press(0, {50, 50});
    f.frame();
    f.input.release(0, {900, 600}); // over nothing at all
    f.frame();
    EXPECT_EQ(uiJournal(), (Lines{"A.down0", "A.up0"}));
}

TEST(PointerRouting, DownOnNothingThenUpOverAButtonIsNotAClick) {
    UiFixture f;
    f.button("A", {0, 0}, {100, 100});
    // (500, 500) is outside A's 0 to 100 square, so nothing takes the down. The later up then
    // belongs to no object, and being over A does not make it A's.
    f.input.press(0, {500, 500});
    f.frame();
    f.input.release(0, {50, 50});
    f.frame();
    EXPECT_TRUE(uiJournal().empty());
}

TEST(PointerRouting, NonInteractableButtonTakesNoEventsAndStillBlocksWhatIsBelow) {
    UiFixture f;
    f.button("Below", {0, 0}, {200, 200});
    SceneObject& off = f.button("Off", {0, 0}, {100, 100});
    off.get<Button>()->interactable = false;
    // The point lies in both buttons with Off on top. An empty journal proves two things at once:
    // Off stayed silent, and the tap did not fall through to Below.
    f.input.tap(0, {50, 50});
    f.frame();
    EXPECT_TRUE(uiJournal().empty());

    // The same tap with only the flag changed shows that the flag, not the layout, kept the button
    // silent.
    off.get<Button>()->interactable = true;
    f.input.tap(0, {50, 50});
    f.frame();
    EXPECT_EQ(uiJournal(), (Lines{"Off.down0", "Off.up0", "Off.click"}));
}

TEST(PointerRouting, ButtonMadeNonInteractableWhileHeldGetsItsUpButNoClick) {
    UiFixture f;
    SceneObject& b = f.button("B", {0, 0}, {100, 100});
    f.input.press(0, {50, 50});
    f.frame();
    // The down has already been heard, so the matching up must still arrive; only the click
    // depends on the flag at the moment of lifting.
    b.get<Button>()->interactable = false;
    f.input.release(0, {50, 50});
    f.frame();
    EXPECT_EQ(uiJournal(), (Lines{"B.down0", "B.up0"}));
}

TEST(PointerRouting, ObjectSwitchedOffWhileHeldHearsNoUp) {
    UiFixture f;
    SceneObject& b = f.button("B", {0, 0}, {100, 100});
    f.input.press(0, {50, 50});
    f.frame();
    // Switched off between the down and the up, so the frame that routes the release finds its
    // target inactive.
    b.setActive(false);
    f.input.release(0, {50, 50});
    f.frame();
    // One more frame with the object back on shows that the missed up is dropped, not delivered
    // late.
    b.setActive(true);
    f.frame();
    EXPECT_EQ(uiJournal(), (Lines{"B.down0"}));
}

TEST(PointerRouting, TwoTouchesOnTwoButtonsAreRoutedIndependently) {
    UiFixture f;
    f.button("Gas", {1000, 0}, {200, 200});
    f.button("Brake", {0, 0}, {200, 200});
    f.input.press(1, {1100, 100});
    f.frame();
    f.input.press(2, {100, 100});
    f.frame();
    // No input is queued for this frame: pointers that are merely held must add no lines to the
    // journal.
    f.frame(); // both held
    f.input.release(1, {1100, 100});
    f.frame();
    // (700, 400) is outside Brake's 200-unit square, so pointer 2 gives an up without a click,
    // while pointer 1 lifted inside Gas and clicked.
    f.input.release(2, {700, 400}); // slides off Brake before lifting
    f.frame();
    EXPECT_EQ(uiJournal(), (Lines{"Gas.down1", "Brake.down2", "Gas.up1", "Gas.click", "Brake.up2"}));
}

TEST(PointerRouting, HigherCanvasSortOrderIsOnTop) {
    UiFixture f;
    SceneObject& top = f.w.create("TopCanvas");
    top.add<Canvas>().sortOrder = 5; // created after, and also sorted above
    f.button("Overlay", {0, 0}, {100, 100}, &top);
    // 10 beats the other canvas's 5, so the sort order decides here and not which canvas was
    // created last.
    f.canvas.get<Canvas>()->sortOrder = 10; // now the first canvas goes over
    f.button("Under", {0, 0}, {100, 100});
    f.input.tap(0, {50, 50});
    f.frame();
    EXPECT_EQ(uiJournal(), (Lines{"Under.down0", "Under.up0", "Under.click"}));
}

TEST(PointerRouting, ButtonTintFollowsItsState) {
    UiFixture f;
    SceneObject& b = f.button("B", {0, 0}, {100, 100});
    auto* button = b.get<Button>();
    // Runs the frame before reading, so input or flags set just ahead of the call show in the
    // colour returned. With no quad drawn it reports a failure and returns clear instead of
    // indexing an empty list.
    auto quadColour = [&] {
        f.frame();
        EXPECT_FALSE(f.w.overlay().quads.empty());
        return f.w.overlay().quads.empty() ? Color::clear() : f.w.overlay().quads[0].color;
    };
    EXPECT_EQ(quadColour(), button->normalColor);
    f.input.hover({50, 50});
    EXPECT_EQ(quadColour(), button->highlightedColor);
    f.input.press(0, {50, 50});
    EXPECT_EQ(quadColour(), button->pressedColor);
    // Release and hover are queued for the same frame, so the colour checked is that of a button
    // neither held nor under the mouse.
    f.input.release(0, {50, 50});
    f.input.hover({500, 500});
    EXPECT_EQ(quadColour(), button->normalColor);
    button->interactable = false;
    EXPECT_EQ(quadColour(), button->disabledColor);
}

// A mouse that stays put is not routed again while nothing changes; what comes or goes under
// it between frames (a scene switch, a timed destroy, a button made by hand) still counts.
TEST(PointerRouting, AStillMouseMeetsWhatCameAndWentUnderIt) {
    UiFixture f;
    auto stillFrame = [&] {
        f.input.hover({50, 50}); // the platform reports the mouse every frame
        f.frame();
    };
    // Two frames over empty space settle the mouse first, so First appears under a pointer that
    // has not moved.
    stillFrame();
    stillFrame();
    SceneObject& first = f.button("First", {0, 0}, {100, 100});
    stillFrame();
    ASSERT_FALSE(f.w.overlay().quads.empty());
    EXPECT_EQ(f.w.overlay().quads[0].color, first.get<Button>()->highlightedColor);
    f.w.destroyAfter(first, 0.01f); // goes at the end of a later frame
    // Several frames let the 0.01 s delay run out and the removal at a frame's end take place.
    for (int i = 0; i < 3; ++i) stillFrame();
    // Looked up by name, since the reference to the object is no longer usable once it is
    // destroyed.
    EXPECT_EQ(f.w.find("First"), nullptr);
    SceneObject& second = f.button("Second", {0, 0}, {100, 100});
    stillFrame();
    ASSERT_FALSE(f.w.overlay().quads.empty());
    EXPECT_EQ(f.w.overlay().quads[0].color, second.get<Button>()->highlightedColor);
    second.setActive(false);
    stillFrame();
    EXPECT_TRUE(f.w.overlay().quads.empty());
    second.setActive(true);
    stillFrame();
    ASSERT_FALSE(f.w.overlay().quads.empty());
    EXPECT_EQ(f.w.overlay().quads[0].color, second.get<Button>()->highlightedColor);
}
