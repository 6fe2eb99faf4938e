/*
 * Drives a drop-down with taps and checks where its list opens, what a choice changes and how
 * options, value and caption depend on each other. DropFixture builds the control with three
 * options and a child label, and a listener records the reported values in heard. Coordinates grow
 * upwards, so a list below the caption has smaller y values and row 0 is its top row.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/DropDown.h"

using namespace zw;
using zwtest::UiFixture;

namespace {

// A drop-down 200 × 40 units with its lower-left at (100, 400), captioned by a child label.
struct DropFixture : UiFixture {
    SceneObject& obj = box("Players", {100, 400}, {200, 40});
    DropDown& drop = obj.add<DropDown>();
    TextLabel* caption = nullptr;
    std::vector<std::int32_t> heard;

    // The label's anchors span the whole parent with no extra size, so it covers the caption box.
    // The last frame() lays everything out before a test taps. The listener captures this, so the
    // fixture must stay where it was built.
    DropFixture() {
        SceneObject& label = w.create("Label", &obj);
        auto& r = label.add<UiRect>();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.size = {0, 0};
        caption = &label.add<TextLabel>();
        caption->text = "Choose";
        drop.captionLabel = caption;
        drop.AddOptions({"anna", "boris", "carl"});
        drop.addListener([this](std::int32_t v) { heard.push_back(v); });
        frame();
    }
    void click(Vec2 at) {
        input.tap(0, at);
        frame();
    }
    // Asks for the row's place at the time of the call, so it follows a moved box. With the
    // default box, row 2 spans y 280 to 320 and its centre is (200, 300).
    Vec2 rowCentre(std::size_t i) const { return drop.rowRect(i).center(); }
};

} // namespace

TEST(DropDown, ClickOpensTheListBelowAndChoosingSetsCaptionAndValue) {
    DropFixture f;
    EXPECT_FALSE(f.drop.expanded());
    f.click({150, 420});
    ASSERT_TRUE(f.drop.expanded());
    // Three rows of the caption's height right below it.
    EXPECT_EQ(f.drop.listRect(), (Rect2D{{100, 280}, {300, 400}}));
    f.click(f.rowCentre(2));
    EXPECT_FALSE(f.drop.expanded());
    EXPECT_EQ(f.drop.value(), 2);
    EXPECT_EQ(f.drop.caption(), "carl");
    EXPECT_EQ(f.caption->text, "carl");
    EXPECT_EQ(f.heard, (std::vector<std::int32_t>{2}));
}

TEST(DropDown, OpenListIsOverWhatLiesBelowIt) {
    DropFixture f;
    // The button fills exactly the area of the open list, 280 to 400 in y, so any row click would
    // land on it if the list did not take priority.
    SceneObject& under = f.button("Under", {100, 280}, {200, 120}); // drawn later, under the list's spot
    f.click({150, 420});
    ASSERT_TRUE(f.drop.expanded());
    EXPECT_EQ(f.ui.hitTest(f.rowCentre(1)), &f.obj);
    f.click(f.rowCentre(1));
    EXPECT_EQ(f.drop.value(), 1);
    EXPECT_TRUE(zwtest::uiJournal().empty());
    // Closed again, the spot belongs to the button.
    EXPECT_EQ(f.ui.hitTest(f.rowCentre(1)), &under);
}

TEST(DropDown, ClickElsewhereClosesWithoutChoosing) {
    DropFixture f;
    f.click({150, 420});
    // This point is outside both the caption and the list.
    f.click({1000, 100});
    EXPECT_FALSE(f.drop.expanded());
    EXPECT_EQ(f.drop.value(), 0);
    EXPECT_EQ(f.caption->text, "Choose");
    EXPECT_TRUE(f.heard.empty());
}

TEST(DropDown, OpensAboveWhenThereIsNoRoomBelow) {
    DropFixture f;
    // The caption now spans y 20 to 60. Three rows of 40 need 120 units and would reach down to
    // -100, so the list goes from 60 to 180 instead.
    f.obj.get<UiRect>()->anchoredPosition = {100, 20};
    f.frame();
    f.click({150, 40});
    ASSERT_TRUE(f.drop.expanded());
    EXPECT_EQ(f.drop.listRect(), (Rect2D{{100, 60}, {300, 180}}));
    // The top row spans 140 to 180, so y 170 falls in row 0.
    EXPECT_EQ(f.drop.rowAt({150, 170}), 0); // the first option stays at the top
}

TEST(DropDown, ClearingAndAddingOptionsLeavesTheCaptionAlone) {
    DropFixture f;
    f.drop.setValue(1);
    // A caption set by hand matches no option, which shows that neither clearing nor adding
    // rewrites it, although clearing does reset the value to 0.
    f.drop.setCaption("boris (newest)");
    f.drop.ClearOptions();
    EXPECT_TRUE(f.drop.options.empty());
    EXPECT_EQ(f.drop.value(), 0);
    EXPECT_EQ(f.drop.caption(), "boris (newest)");
    f.drop.AddOptions({"x"});
    f.drop.AddOption("y");
    EXPECT_EQ(f.drop.options, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(f.drop.caption(), "boris (newest)");
}

TEST(DropDown, SetValueClampsToTheOptionsAndEmptyListNeverOpens) {
    DropFixture f;
    // Three options allow 0 to 2, so 7 becomes 2 and -3 becomes 0.
    f.drop.setValue(7);
    EXPECT_EQ(f.drop.value(), 2);
    f.drop.setValue(-3);
    EXPECT_EQ(f.drop.value(), 0);
    EXPECT_EQ(f.caption->text, "anna");
    f.drop.ClearOptions();
    f.click({150, 420});
    EXPECT_FALSE(f.drop.expanded());
}

TEST(DropDown, SelfDrawnCaptionWithoutALabel) {
    DropFixture f;
    // Without a label the drop-down keeps the caption text itself, and setValue() still updates
    // it.
    f.drop.captionLabel = nullptr;
    f.drop.setCaption("solo");
    EXPECT_EQ(f.drop.caption(), "solo");
    f.drop.setValue(1);
    EXPECT_EQ(f.drop.caption(), "boris");
    EXPECT_EQ(f.caption->text, "Choose"); // the old label is no longer the caption
}
