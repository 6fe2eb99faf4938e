#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/OnScreenKeyboard.h"
#include "engine/ui/TextInput.h"

using namespace zw;
using zwtest::UiFixture;
using zwtest::uiJournal;

namespace {

constexpr int kMouse = 0, kFinger = 1;

// A name field high on the screen and a button low down, where the keyboard will lie.
struct KeyboardFixture : UiFixture {
    SceneObject& obj = box("Input_name", {100, 600}, {400, 60});
    TextInput& field = obj.add<TextInput>();
    SceneObject& below = button("Below", {500, 20}, {300, 80});

    KeyboardFixture() { field.characterLimit = 24; }
    void tap(int id, Vec2 at) {
        input.tap(id, at);
        frame();
    }
    void tapField(int id = kFinger) { tap(id, {200, 630}); }
    const OnScreenKeyboard* keys() const { return ui.shownKeyboard(); }
    // Taps keys by their text, one frame each.
    void press(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            const OnScreenKeyboard::Key* k = keys() ? keys()->find(n) : nullptr;
            ASSERT_NE(k, nullptr) << n;
            tap(kFinger, k->rect.center());
        }
    }
};

} // namespace

// A finger on the field brings the keys up, drawn over everything; the mouse does not.
TEST(OnScreenKeyboard, OpensWhenAFingerFocusesAField) {
    for (const int id : {kMouse, kFinger}) {
        KeyboardFixture f;
        f.tapField(id);
        ASSERT_TRUE(f.field.focused()) << id;
        EXPECT_EQ(f.keys() != nullptr, id == kFinger) << "pointer " << id;
    }
    KeyboardFixture f;
    f.tapField();
    ASSERT_NE(f.keys(), nullptr);
    const Rect2D area = f.keys()->area();
    EXPECT_EQ(area.min.x, 0);
    EXPECT_EQ(area.min.y, 0);
    EXPECT_EQ(area.max.x, 1280);
    const auto& quads = f.w.overlay().quads;
    ASSERT_FALSE(quads.empty());
    const Quad2D& last = quads.back();
    EXPECT_TRUE(area.contains(last.min) && last.max.x <= area.max.x && last.max.y <= area.max.y)
        << "the keyboard is drawn last, over the scene's UI";
}

// A name typed by keys alone: capitals at the start and after a space, digits, a hyphen, a
// character taken back, then Done hands the text on and puts the keys away.
TEST(OnScreenKeyboard, TypesANameAndDoneSubmits) {
    KeyboardFixture f;
    std::string submitted;
    f.field.addSubmitListener([&](const std::string& t) { submitted = t; });
    f.tapField();
    ASSERT_NE(f.keys(), nullptr);
    EXPECT_TRUE(f.keys()->shifted()) << "an empty field starts with a capital";
    f.press({"a", "d", "a", "Space", "l", "o", "v", "e", "Backspace", "e", "-", "7"});
    EXPECT_EQ(f.field.text, "Ada Love-7");
    f.press({"Shift", "x", "y"});
    EXPECT_EQ(f.field.text, "Ada Love-7Xy") << "Shift makes one capital";
    f.press({"Done"});
    EXPECT_EQ(submitted, "Ada Love-7Xy");
    EXPECT_FALSE(f.field.focused());
    EXPECT_EQ(f.keys(), nullptr);
}

// Pointers that go down on the keyboard are its own: the button under it hears nothing and the
// field keeps the focus; a finger that slides off its key types nothing.
TEST(OnScreenKeyboard, TakesThePointersThatLandOnIt) {
    KeyboardFixture f;
    f.tapField();
    ASSERT_NE(f.keys(), nullptr);
    ASSERT_TRUE(f.keys()->area().contains({600, 60})) << "the fixture's button lies under the keys";
    uiJournal().clear();
    f.tap(kFinger, {600, 60});
    EXPECT_TRUE(uiJournal().empty()) << uiJournal().front();
    EXPECT_TRUE(f.field.focused());
    EXPECT_EQ(f.field.text, "B") << "the key over the button typed";

    const OnScreenKeyboard::Key* q = f.keys()->find("q");
    const OnScreenKeyboard::Key* w = f.keys()->find("w");
    f.input.press(kFinger, q->rect.center());
    f.frame();
    f.input.release(kFinger, w->rect.center());
    f.frame();
    EXPECT_EQ(f.field.text, "B");

    // A press above the keys, off the field, lets the field go and the keys with it.
    f.tap(kFinger, {900, 680});
    EXPECT_FALSE(f.field.focused());
    EXPECT_EQ(f.keys(), nullptr);
}

// A physical keyboard keeps working, and typing on it puts the screen's keys away; a finger on
// the field brings them back. The field's limit holds for the keys too.
TEST(OnScreenKeyboard, PhysicalTypingAndTheLimit) {
    KeyboardFixture f;
    f.field.characterLimit = 3;
    f.tapField();
    ASSERT_NE(f.keys(), nullptr);
    f.input.type("Bo");
    f.frame();
    EXPECT_EQ(f.field.text, "Bo");
    EXPECT_EQ(f.keys(), nullptr);
    EXPECT_TRUE(f.field.focused());
    f.tapField();
    ASSERT_NE(f.keys(), nullptr);
    EXPECT_FALSE(f.keys()->shifted()) << "a field with text in it goes on in small letters";
    f.press({"b", "b", "b"});
    EXPECT_EQ(f.field.text, "Bob");
}

// Laid out for landscape screens: every key inside the keyboard, none overlapping, each at
// least a fingertip (44 CSS pixels) on a side on a phone-sized screen, and the top of the
// screen left showing.
TEST(OnScreenKeyboard, LayoutFitsLandscapeScreens) {
    struct Case {
        Vec2 screen;
        float cssPixel; // device pixels per CSS pixel
    };
    for (const Case c : {Case{{780, 360}, 1}, Case{{2340, 1080}, 3}, Case{{1280, 720}, 1}, Case{{1920, 1080}, 1}}) {
        OnScreenKeyboard k;
        k.layout(c.screen);
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        ASSERT_EQ(k.keys().size(), 11u + 11u + 10u + 9u);
        for (const char* name : {"Backspace", "Done", "Space", "Shift", "0", "m", "-"})
            EXPECT_NE(k.find(name), nullptr) << name;
        EXPECT_GE(c.screen.y - k.area().max.y, c.screen.y * 0.3f);
        EXPECT_GE(k.preview().min.y, k.keys().front().rect.max.y) << "the strip is above the keys";
        for (std::size_t i = 0; i < k.keys().size(); ++i) {
            const Rect2D r = k.keys()[i].rect;
            EXPECT_GE(std::min(r.width(), r.height()), 44 * c.cssPixel) << k.keys()[i].text;
            EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= k.area().max.x && r.max.y <= k.area().max.y)
                << k.keys()[i].text;
            for (std::size_t j = i + 1; j < k.keys().size(); ++j) {
                const Rect2D o = k.keys()[j].rect;
                EXPECT_FALSE(r.min.x < o.max.x && o.min.x < r.max.x && r.min.y < o.max.y && o.min.y < r.max.y)
                    << k.keys()[i].text << " overlaps " << k.keys()[j].text;
            }
            EXPECT_EQ(k.keyAt(r.center()), &k.keys()[i]);
        }
    }
}
