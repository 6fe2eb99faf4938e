/*
 * Checks a text field along two paths: taps, typing and caret moves queued on the fixture's input
 * and delivered when a frame runs, and direct calls on the field itself. Queued input reaches the
 * field only while it has the focus, which a tap on it gives and a tap elsewhere or a submit takes
 * away. The later tests skip the frames and look at caret, limit and counter alone.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/TextInput.h"

using namespace zw;
using zwtest::UiFixture;

namespace {

// Order matters here: the base builds the world and canvas that box() needs, and `field` is added
// to `obj`.
struct InputFixture : UiFixture {
    SceneObject& obj = box("Input_name", {100, 100}, {300, 40});
    TextInput& field = obj.add<TextInput>();
    void click(Vec2 at) {
        input.tap(0, at);
        frame();
    }
};

} // namespace

TEST(TextInput, ClickFocusesAndTypingGoesInAtTheCaret) {
    InputFixture f;
    f.input.type("ignored"); // nothing has the focus yet
    f.frame();
    EXPECT_EQ(f.field.text, "");
    f.click({150, 120});
    ASSERT_TRUE(f.field.focused());
    EXPECT_TRUE(f.ui.wantsTextInput());
    f.input.type("Vasya");
    f.frame();
    // From the end of "Vasya", caret 5, two steps back give 3, between s and y.
    f.input.moveCaret(-2);
    f.input.type("Ж");
    f.frame();
    EXPECT_EQ(f.field.text, "VasЖya");
    // Characters, not bytes: Ж is two bytes in UTF-8, so a byte count would give 5.
    EXPECT_EQ(f.field.caret(), 4u);
    // Takes Ж and then s, moving the caret from 4 to 2.
    f.input.backspace(2);
    f.frame();
    EXPECT_EQ(f.field.text, "Vaya");
    EXPECT_EQ(f.field.caret(), 2u);
}

TEST(TextInput, ReturnSubmitsAndClickElsewhereLetsGo) {
    InputFixture f;
    std::string submitted;
    f.field.addSubmitListener([&](const std::string& t) { submitted = t; });
    f.click({150, 120});
    f.input.type("Ann");
    f.input.submit();
    f.frame();
    EXPECT_EQ(submitted, "Ann");
    EXPECT_FALSE(f.field.focused());

    f.click({150, 120});
    ASSERT_TRUE(f.field.focused());
    // The field covers x 100 to 400 and y 100 to 140, so this tap misses it.
    f.click({900, 600});
    EXPECT_FALSE(f.field.focused());
    f.input.type("x");
    f.frame();
    EXPECT_EQ(f.field.text, "Ann");
}

TEST(TextInput, EditingEdgesAndLimits) {
    InputFixture f;
    f.field.characterLimit = 5;
    f.field.focus();
    f.field.backspace(); // at the start of nothing: no-op
    f.field.insert("abc\ndefgh\t");
    EXPECT_EQ(f.field.text, "abcde"); // control characters dropped, then cut at the limit
    f.field.moveCaret(-100);
    EXPECT_EQ(f.field.caret(), 0u);
    f.field.deleteForward();
    EXPECT_EQ(f.field.text, "bcde");
    f.field.moveCaret(100);
    f.field.deleteForward(); // at the end: no-op
    EXPECT_EQ(f.field.text, "bcde");
    f.field.interactable = false;
    // Lets go first, so that the check shows focus() being refused and not an earlier focus still
    // held.
    f.field.blur();
    f.field.focus();
    EXPECT_FALSE(f.field.focused());
}

// The counter counts characters, not bytes, and shows only with a limit and when asked for.
TEST(TextInput, TheCounterCountsCharactersAgainstTheLimit) {
    InputFixture f;
    f.field.characterLimit = 4;
    f.field.focus();
    f.field.insert("Zoë");
    EXPECT_EQ(f.field.countText(), "") << "not asked for";
    f.field.showCount = true;
    EXPECT_EQ(f.field.length(), 3u);
    EXPECT_EQ(f.field.countText(), "3/4");
    // Three of four places are taken, so only the first ñ fits.
    f.field.insert("ñña");
    EXPECT_EQ(f.field.text, "Zoëñ");
    EXPECT_EQ(f.field.countText(), "4/4");
    f.field.characterLimit = 0;
    EXPECT_EQ(f.field.countText(), "") << "no limit, nothing to count against";
}
