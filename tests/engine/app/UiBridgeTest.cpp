// The harness and engine/input driving the real UI toolkit: clicks by name land on buttons,
// typed text and editing keys reach a focused text field.
#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/ScriptPlayer.h"
#include "engine/app/UiBridge.h"
#include "engine/app/UiLocator.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInputBackend.h"
#include "engine/io/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace zw {
namespace {

// The members are destroyed in reverse order, so world, with the UiSystem that was given a raw
// pointer to source, goes before source does.
struct UiWorld {
    std::unique_ptr<InputUiSource> source;
    World world;
    ScriptedInputBackend* script;
    SceneObject* canvas;

    UiWorld() {
        App::clearQuit();
        auto b = std::make_unique<ScriptedInputBackend>();
        // Taken before the backend moves into Input, which owns it from then on; the pointer lets
        // a test feed input for as long as world lives.
        script = b.get();
        Input& in = world.addSystem<Input>(std::move(b));
        source = std::make_unique<InputUiSource>(in);
        world.addSystem<UiSystem>(source.get());
        canvas = &world.create("Canvas");
        canvas->add<Canvas>();
    }
    // A box with its lower-left corner at `at` (pixels of the 1280 × 720 canvas).
    SceneObject& box(const std::string& name, Vec2 at, Vec2 size) {
        SceneObject& o = world.create(name, canvas);
        auto& r = o.add<UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = at;
        r.size = size;
        o.add<Image>();
        return o;
    }
    // Runs a script to its end at 60 frames a second; one that is still unfinished after 200
    // frames fails the status check, which prints the player's reason.
    int play(const char* json) {
        AutomationScript s;
        std::string error;
        EXPECT_TRUE(parseScript(json, s, error)) << error;
        ScriptPlayer player(std::move(s), *script, uiLocator(), {});
        HeadlessRunner().run(world, &player, {200, 1.0f / 60.0f});
        EXPECT_EQ(player.status(), ScriptPlayer::Status::Finished) << player.failure();
        return 0;
    }
};

TEST(UiBridge, ClicksPressesAndTapsReachButtons) {
    UiWorld u;
    int goClicks = 0, backClicks = 0;
    u.box("Go", {100, 100}, {200, 80}).add<Button>().addListener([&] { ++goClicks; });
    u.box("Back", {900, 500}, {100, 100}).add<Button>().addListener([&] { ++backClicks; });
    // Back spans 900 to 1000 across and 500 to 600 up, so the tap at (950, 550) hits its centre.
    u.play(R"([{"click": "Go"}, {"press": "Back", "frames": 5}, {"tap": [950, 550]}, {"wait": 1}])");
    EXPECT_EQ(goClicks, 1);
    EXPECT_EQ(backClicks, 2) << "the press, then the tap (counted once, not also as the mouse)";
}

TEST(UiBridge, ClickLandsOnWhateverIsOnTop) {
    UiWorld u;
    int under = 0, cover = 0;
    u.box("Under", {0, 0}, {400, 400}).add<Button>().addListener([&] { ++under; });
    u.box("Cover", {100, 100}, {200, 200}).add<Button>().addListener([&] { ++cover; });
    // A click by name only picks a point. Under's centre is (200, 200), and Cover, made later,
    // spans 100 to 300 both ways, so the button on top there takes the click.
    u.play(R"([{"click": "Under"}])"); // its centre lies under Cover
    EXPECT_EQ(under, 0);
    EXPECT_EQ(cover, 1);
}

TEST(UiBridge, TypingReachesTheFocusedField) {
    UiWorld u;
    SceneObject& field = u.box("Name", {100, 300}, {300, 50});
    auto& input = field.add<TextInput>();
    std::string submitted;
    input.addSubmitListener([&](const std::string& t) { submitted = t; });
    u.play(R"([{"click": "Name"}, {"wait": 1}])");
    // An assert, since without focus none of the typing below would mean anything.
    ASSERT_TRUE(input.focused());
    // From here the test feeds the backend itself and runs each frame by hand, so it decides which
    // events share a frame.
    u.script->type("Bob");
    u.world.frame(1.0f / 60);
    u.script->hold(Key::Backspace);
    u.script->repeat(Key::Backspace);
    // The key is up again before the frame runs, yet both deletions must still arrive: "Bob"
    // becomes "Bo", then "B".
    u.script->release(Key::Backspace);
    u.world.frame(1.0f / 60);
    EXPECT_EQ(input.text, "B") << "the press and its auto-repeat each delete one";
    u.script->type("ill");
    // Text and Return share one frame, so the letters must go in before the submit: "B" plus "ill"
    // gives "Bill".
    u.script->hold(Key::Return);
    u.world.frame(1.0f / 60);
    EXPECT_EQ(submitted, "Bill");
}

} // namespace
} // namespace zw
