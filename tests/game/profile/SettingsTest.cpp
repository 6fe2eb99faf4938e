// The player's settings file: a round trip, the defaults for a missing or damaged file (with
// one log line for a damaged one), a damaged control or UI-scale entry falling back on its own,
// and the options panel writing it when it closes.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/sound/SoundSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/common/ControlBindings.h"
#include "game/profile/GameSettings.h"
#include "game/profile/OptionsPanel.h"
#include "game/profile/PlayerInfo.h"
#include "tests/game/scenes/FlowFixture.h"

namespace {

// Settings and control bindings are static, so a value set in one test would still be there in the
// next. The tests therefore change the statics freely and leave the cleanup to TearDown.
class SettingsTest : public flow_test::FlowTest {
protected:
    // Resetting changes only the stored values; apply() is what hands them on to the program, so
    // it has to come second. The base teardown runs last, after the settings are back at their
    // defaults.
    void TearDown() override {
        GameSettings::resetToDefaults();
        GameSettings::apply();
        zw::App::setFullscreen(false);
        FlowTest::TearDown();
    }
    // Replaces the whole file. Binary mode writes the bytes exactly as given, and the temporary
    // stream closes at the end of the statement, so the text is on disk before the next load()
    // reads it.
    void write(const std::string& text) { std::ofstream(GameSettings::filePath(), std::ios::binary) << text; }
    // Counts everything in the log, not just lines about settings, so a test clears the log right
    // before the load it wants to measure.
    int logLines() const { return static_cast<int>(zw::Log::lines().size()); }
};

TEST_F(SettingsTest, SavedValuesLoadBack) {
    // 0.25 and 0.5 are exact in binary, so the checks after loading can compare with EXPECT_EQ
    // instead of a tolerance.
    GameSettings::musicVolume = 0.25f;
    GameSettings::effectsVolume = 0.5f;
    GameSettings::fullscreen = true;
    GameSettings::drivingButtons = DrivingButtons::Off;
    GameSettings::showFrameRate = true;
    GameSettings::uiScale = 120;
    // Only Gas and SteerLeft are rebound. Reverse and NO2 stay as they were, so the checks below
    // cover a changed and an unchanged entry in both the key table and the controller table.
    ASSERT_EQ(ControlBindings::bindKey(ControlAction::Gas, zw::Key::W), "");
    ASSERT_EQ(ControlBindings::bindPad(ControlAction::SteerLeft, PadControl::minus(zw::PadAxis::RightX)), "");
    ASSERT_TRUE(GameSettings::save());
    // Without this reset the values set above would still be in the statics, and the checks would
    // pass even if load() read nothing.
    GameSettings::resetToDefaults();
    ASSERT_TRUE(GameSettings::load());
    EXPECT_EQ(GameSettings::uiScale, 120);
    EXPECT_EQ(ControlBindings::key(ControlAction::Gas), zw::Key::W);
    EXPECT_EQ(ControlBindings::key(ControlAction::Reverse), zw::Key::Down);
    EXPECT_EQ(ControlBindings::pad(ControlAction::SteerLeft), std::vector{PadControl::minus(zw::PadAxis::RightX)});
    EXPECT_EQ(ControlBindings::pad(ControlAction::NO2), ControlBindings::defaultPad(ControlAction::NO2));
    EXPECT_EQ(GameSettings::musicVolume, 0.25f);
    EXPECT_EQ(GameSettings::effectsVolume, 0.5f);
    EXPECT_TRUE(GameSettings::fullscreen);
    EXPECT_EQ(GameSettings::drivingButtons, DrivingButtons::Off);
    EXPECT_TRUE(GameSettings::showFrameRate);
}

TEST_F(SettingsTest, MissingFileGivesTheDefaultsQuietly) {
    // Differs from the default of 0.8, so the check below shows that a load which returns false
    // still overwrites the current values.
    GameSettings::musicVolume = 0.1f;
    zw::Log::clear();
    // A missing file and a damaged one both return false; only the log tells them apart, with no
    // line here and one line for damage.
    EXPECT_FALSE(GameSettings::load());
    EXPECT_EQ(GameSettings::musicVolume, 0.8f);
    EXPECT_EQ(logLines(), 0);
}

TEST_F(SettingsTest, DamagedFileGivesTheDefaultsWithOneLogLine) {
    // Taken before the loop changes the statics, because toText() describes the settings as they
    // stand at the moment of the call.
    const std::string good = GameSettings::toText();
    // One bad basic entry rejects the whole file: three of these texts carry a valid musicVolume
    // of 0.5, yet 0.8 is expected after loading. The last case passes its length explicitly
    // because it begins with a zero byte, where construction from a plain C string would stop.
    const std::string cases[] = {
        "",
        "{ \"musicVolume\": 0.2",                       // cut short
        "[1, 2]",
        "{\"musicVolume\": 2, \"effectsVolume\": 1, \"fullscreen\": false, \"drivingButtons\": \"on\", \"showFrameRate\": false}",
        "{\"musicVolume\": 0.5, \"effectsVolume\": 1, \"fullscreen\": \"yes\", \"drivingButtons\": \"on\", \"showFrameRate\": false}",
        "{\"musicVolume\": 0.5, \"effectsVolume\": 1, \"fullscreen\": false, \"drivingButtons\": \"sometimes\", \"showFrameRate\": false}",
        "{\"musicVolume\": 0.5, \"effectsVolume\": 1, \"fullscreen\": false, \"drivingButtons\": \"on\"}",
        std::string("\x00\xff\x10", 3),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(zw::printableName(text));
        write(text);
        // Neither value is the default, so both checks fail if load() returns early and leaves the
        // old settings in place.
        GameSettings::musicVolume = 0.1f;
        GameSettings::drivingButtons = DrivingButtons::On;
        zw::Log::clear();
        EXPECT_FALSE(GameSettings::load());
        EXPECT_EQ(GameSettings::musicVolume, 0.8f);
        EXPECT_EQ(GameSettings::drivingButtons, DrivingButtons::Automatic);
        // An ASSERT, since the next line indexes the first log entry, which does not exist when
        // the log is empty.
        ASSERT_EQ(logLines(), 1);
        EXPECT_NE(zw::Log::lines()[0].find("settings.json"), std::string::npos);
    }
    // The good text still loads, so the cases fail for their damage and nothing else.
    write(good);
    EXPECT_TRUE(GameSettings::load());
}

// A file from before the UI scale and the controls: its own values load, the rest are defaults,
// and nothing is logged.
TEST_F(SettingsTest, AFileWithoutTheControlsGivesTheirDefaultsQuietly) {
    // Holds just the five basic entries. Leaving out showFrameRate makes a file damaged, as the
    // test above shows, but uiScale, keys and controller may be absent and the load still
    // succeeds.
    write("{\"musicVolume\": 0.5, \"effectsVolume\": 1, \"fullscreen\": false, \"drivingButtons\": \"on\", "
          "\"showFrameRate\": false}");
    // Changed before loading so that the defaults checked below have to come from load() and
    // cannot be values that were simply never touched.
    ControlBindings::keys[0] = zw::Key::Q;
    GameSettings::uiScale = 130;
    zw::Log::clear();
    ASSERT_TRUE(GameSettings::load());
    EXPECT_EQ(GameSettings::musicVolume, 0.5f);
    EXPECT_EQ(GameSettings::uiScale, 100);
    EXPECT_EQ(ControlBindings::keys, ControlBindings::defaultKeys());
    EXPECT_EQ(ControlBindings::pads, ControlBindings::defaultPads());
    EXPECT_EQ(logLines(), 0);
}

// Each damaged entry takes its own default with one log line naming it; the rest of the file,
// the other controls among it, is kept. Two actions on one key (or one controller button) give
// that table's defaults.
TEST_F(SettingsTest, ADamagedControlOrUiScaleEntryFallsBackToItsDefaultWithOneLogLine) {
    using A = ControlAction;
    // Gas and reverse are bound to W and S, while their defaults are Up and Down. A kept entry can
    // therefore be told from one that fell back.
    const std::string keys = "\"keys\": {\"gas\": \"W\", \"reverse\": \"S\", \"steerLeft\": \"A\", "
                             "\"steerRight\": \"D\", \"NO2\": \"LeftShift\", \"pause\": \"P\"}";
    // An action takes a list of control names here, even for a single one; a later case gives NO2
    // the bare string "Y" and expects it to count as damaged.
    const std::string pads = "\"controller\": {\"gas\": [\"RightTrigger\"], \"reverse\": [\"LeftTrigger\"], "
                             "\"steerLeft\": [\"LeftX-\"], \"steerRight\": [\"LeftX+\"], \"NO2\": [\"Y\"], "
                             "\"pause\": [\"Back\"]}";
    // The scale is inserted as raw JSON, so a case can pass the number 110 or a quoted word. The
    // two tables arrive with their own names, which lets a case swap a whole table for something
    // that is not an object.
    const auto text = [&](const std::string& scale, const std::string& k, const std::string& p) {
        return "{\"musicVolume\": 0.3, \"effectsVolume\": 1, \"fullscreen\": false, \"drivingButtons\": \"on\", "
               "\"showFrameRate\": true, \"uiScale\": " + scale + ", " + k + ", " + p + "}";
    };
    // Works on its own copy, so the good tables stay intact for the following cases. Only the
    // first match is replaced, and the searched text must occur: otherwise find() gives npos and
    // replace() throws std::out_of_range.
    const auto replaced = [](std::string t, const std::string& from, const std::string& to) {
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // A null `logged` means that no log line is expected. A bad name costs one entry: "Banana" for
    // gas gives Up while reverse keeps S. A clash costs its table: W on both gas and reverse gives
    // Up and Down, and Y on both NO2 and pause resets the controller while the keys keep W and S.
    const struct Case {
        std::string file;
        const char* logged;             // in the one log line
        std::int32_t uiScale;
        zw::Key gas, reverse;
        std::vector<PadControl> no2;
    } cases[] = {
        {text("110", keys, pads), nullptr, 110, zw::Key::W, zw::Key::S, {PadControl::of(zw::PadButton::Y)}},
        {text("300", keys, pads), "uiScale 300", 100, zw::Key::W, zw::Key::S, {PadControl::of(zw::PadButton::Y)}},
        {text("\"big\"", keys, pads), "uiScale \"big\"", 100, zw::Key::W, zw::Key::S, {PadControl::of(zw::PadButton::Y)}},
        {text("110", replaced(keys, "\"W\"", "\"Banana\""), pads), "keys.gas \"Banana\"", 110, zw::Key::Up, zw::Key::S,
         {PadControl::of(zw::PadButton::Y)}},
        {text("110", replaced(keys, "\"W\"", "7"), pads), "keys.gas 7", 110, zw::Key::Up, zw::Key::S,
         {PadControl::of(zw::PadButton::Y)}},
        {text("110", replaced(keys, "\"reverse\": \"S\", ", ""), pads), "keys.reverse is missing", 110, zw::Key::W,
         zw::Key::Down, {PadControl::of(zw::PadButton::Y)}},
        {text("110", replaced(keys, "\"S\"", "\"W\""), pads), "W is bound to both gas and reverse", 110, zw::Key::Up,
         zw::Key::Down, {PadControl::of(zw::PadButton::Y)}},
        {text("110", "\"keys\": [1]", pads), "keys is not an object", 110, zw::Key::Up, zw::Key::Down,
         {PadControl::of(zw::PadButton::Y)}},
        {text("110", keys, replaced(pads, "[\"Y\"]", "[\"Jump\"]")), "controller.NO2", 110, zw::Key::W, zw::Key::S,
         ControlBindings::defaultPad(A::NO2)},
        {text("110", keys, replaced(pads, "[\"Y\"]", "\"Y\"")), "controller.NO2", 110, zw::Key::W, zw::Key::S,
         ControlBindings::defaultPad(A::NO2)},
        {text("110", keys, replaced(pads, "[\"Back\"]", "[\"Y\"]")), "Y is bound to both NO2 and pause", 110, zw::Key::W,
         zw::Key::S, ControlBindings::defaultPad(A::NO2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        write(c.file);
        // Clears what the previous case loaded, so that a W or S found afterwards was read from
        // this case's file.
        GameSettings::resetToDefaults();
        zw::Log::clear();
        ASSERT_TRUE(GameSettings::load()) << "the file itself stays good";
        EXPECT_EQ(GameSettings::musicVolume, 0.3f);
        EXPECT_TRUE(GameSettings::showFrameRate);
        EXPECT_EQ(GameSettings::uiScale, c.uiScale);
        EXPECT_EQ(ControlBindings::key(A::Gas), c.gas);
        EXPECT_EQ(ControlBindings::key(A::Reverse), c.reverse);
        EXPECT_EQ(ControlBindings::pad(A::NO2), c.no2);
        // Pause is checked in both tables as well, to show that entries beyond the damaged ones
        // load. The `continue` is needed because a null `logged` cannot be searched for and there
        // is no log line to search.
        if (!c.logged) {
            EXPECT_EQ(logLines(), 0);
            EXPECT_EQ(ControlBindings::key(A::Pause), zw::Key::P);
            EXPECT_EQ(ControlBindings::pad(A::Pause), std::vector{PadControl::of(zw::PadButton::Back)});
            continue;
        }
        ASSERT_EQ(logLines(), 1);
        EXPECT_NE(zw::Log::lines()[0].find("settings.json"), std::string::npos) << zw::Log::lines()[0];
        EXPECT_NE(zw::Log::lines()[0].find(c.logged), std::string::npos) << zw::Log::lines()[0];
    }
}

TEST_F(SettingsTest, TheUiScaleReachesEveryCanvas) {
    GameSettings::uiScale = 120;
    GameSettings::apply();
    EXPECT_FLOAT_EQ(zw::Canvas::uiScale, 1.2f);
    zw::Canvas c;
    // The setting is a percentage and the canvas uses a factor: 120 becomes 1.2, and the 1.5 this
    // screen size gives on its own becomes 1.8.
    EXPECT_FLOAT_EQ(c.scaleFor({1920, 1080}), 1.5f * 1.2f);
    GameSettings::resetToDefaults();
    GameSettings::apply();
    // The same canvas object returns to 1.5, so the shared factor is read at each scaleFor() call
    // and not stored when the canvas is built.
    EXPECT_FLOAT_EQ(c.scaleFor({1920, 1080}), 1.5f);
}

// The 3D view's resolution: automatic unless the file says a percent from 25 to 100; anything
// else there is automatic with one log line, the rest of the file kept.
TEST_F(SettingsTest, TheRenderScaleEntryIsAutomaticOrAPercent) {
    // Left without its closing brace: an entry brings its own leading comma and the loop adds the
    // brace. "off" is not the default for the driving buttons, so finding it later proves that the
    // rest of the file was read.
    const std::string head = R"({"musicVolume": 0.5, "effectsVolume": 1, "fullscreen": false, "drivingButtons": "off",
                                 "showFrameRate": false)";
    // 25 is the lowest percentage accepted and 24 already falls back. An out-of-range number is
    // not clamped to the nearest limit: 150 gives automatic, not 100.
    const struct {
        std::string entry;
        std::int32_t want;
        const char* logged; // null: nothing
    } cases[] = {{"", GameSettings::kRenderScaleAutomatic, nullptr},
                 {R"(, "renderScale": "automatic")", GameSettings::kRenderScaleAutomatic, nullptr},
                 {R"(, "renderScale": 75)", 75, nullptr},
                 {R"(, "renderScale": 25)", 25, nullptr},
                 {R"(, "renderScale": 24)", GameSettings::kRenderScaleAutomatic, "renderScale 24"},
                 {R"(, "renderScale": 150)", GameSettings::kRenderScaleAutomatic, "renderScale 150"},
                 {R"(, "renderScale": "sharp")", GameSettings::kRenderScaleAutomatic, "renderScale \"sharp\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        write(head + c.entry + "}");
        // A valid percentage that no case expects, so a value left over from before the load is
        // noticed.
        GameSettings::renderScale = 60;
        zw::Log::clear();
        ASSERT_TRUE(GameSettings::load());
        EXPECT_EQ(GameSettings::renderScale, c.want);
        EXPECT_EQ(GameSettings::drivingButtons, DrivingButtons::Off) << "the rest of the file is kept";
        if (!c.logged) {
            EXPECT_EQ(logLines(), 0);
            continue;
        }
        ASSERT_EQ(logLines(), 1);
        EXPECT_NE(zw::Log::lines()[0].find(c.logged), std::string::npos) << zw::Log::lines()[0];
    }
    GameSettings::renderScale = 50;
    ASSERT_TRUE(GameSettings::save());
    GameSettings::resetToDefaults();
    ASSERT_TRUE(GameSettings::load());
    EXPECT_EQ(GameSettings::renderScale, 50);
}

TEST_F(SettingsTest, TheRenderScaleSwitchStepsThroughAndReachesTheProgramAtOnce) {
    // Loading overwrites the static values, so it has to come before the reset for the test to
    // start from the defaults.
    GameSettings::ensureLoaded();
    GameSettings::resetToDefaults();
    GameSettings::apply();
    zw::SceneObject& panel = world.create("Options");
    // The panel stays inactive while its fields are wired, because activating it is what fills in
    // the caption; the text is checked straight after setActive(true), with no frame in between.
    panel.setActive(false);
    auto& caption = uiObject("RenderScale", &panel).add<zw::TextLabel>();
    auto& options = panel.add<OptionsPanel>();
    options.renderScaleText = &caption;
    panel.setActive(true);
    EXPECT_EQ(caption.text, "Automatic");
    EXPECT_EQ(zw::App::renderScaleWanted(), 0.0f) << "left to the program";
    // The switch goes down from automatic through 100, 75 and 50 and back to automatic; the fifth
    // step shows that it wraps round. The program receives the percentage divided by 100, with 0
    // standing for automatic.
    const struct {
        const char* shown;
        float wanted;
    } steps[] = {{"100 %", 1.0f}, {"75 %", 0.75f}, {"50 %", 0.5f}, {"Automatic", 0.0f}, {"100 %", 1.0f}};
    for (const auto& step : steps) {
        options.nextRenderScale();
        EXPECT_EQ(caption.text, step.shown);
        EXPECT_FLOAT_EQ(zw::App::renderScaleWanted(), step.wanted) << step.shown;
    }
    // The file accepts 60, but it is not one of the switch's own steps. The search goes downwards,
    // so 60 leads to 50 and not back to the start of the cycle.
    GameSettings::renderScale = 60; // a hand-edited file: the next step down
    options.nextRenderScale();
    EXPECT_EQ(caption.text, "50 %");
    // Nothing in this test calls save(), so the 50 read back after the reset can only have been
    // written by closing the panel.
    panel.setActive(false);
    GameSettings::resetToDefaults();
    ASSERT_TRUE(GameSettings::load());
    EXPECT_EQ(GameSettings::renderScale, 50) << "written when the panel closed";
}

TEST_F(SettingsTest, DrivingButtonsOverrideTheGamesChoiceUnlessAutomatic) {
    // On and Off overwrite the flag, while Automatic leaves it alone. That is why Automatic
    // appears with both starting values: a single case could not tell "unchanged" from "set to
    // that value".
    const struct {
        DrivingButtons mode;
        bool before, after;
    } cases[] = {{DrivingButtons::On, false, true}, {DrivingButtons::Off, true, false},
                 {DrivingButtons::Automatic, true, true}, {DrivingButtons::Automatic, false, false}};
    for (const auto& c : cases) {
        PlayerInfo::MOBILE_CONTROL = c.before;
        GameSettings::drivingButtons = c.mode;
        GameSettings::apply();
        EXPECT_EQ(PlayerInfo::MOBILE_CONTROL, c.after) << static_cast<int>(c.mode) << c.before;
    }
}

TEST_F(SettingsTest, OptionsPanelAppliesAtOnceAndWritesTheFileWhenItCloses) {
    GameSettings::ensureLoaded();
    GameSettings::resetToDefaults();
    zw::SceneObject& panel = world.create("Options");
    panel.setActive(false);
    zw::SceneObject& music = uiObject("Music", &panel);
    auto& slider = music.add<zw::Slider>();
    auto& fullscreen = uiObject("Fullscreen", &panel).add<zw::TextLabel>();
    auto& buttons = uiObject("Buttons", &panel).add<zw::TextLabel>();
    auto& options = panel.add<OptionsPanel>();
    // Only three of the panel's fields are wired. renderScaleText stays unset, so the panel has to
    // work with controls that are not there.
    options.musicVolume = &slider;
    options.fullscreenText = &fullscreen;
    options.drivingButtonsText = &buttons;
    panel.setActive(true);
    EXPECT_FLOAT_EQ(slider.value(), 0.8f) << "shows the current value";
    EXPECT_EQ(fullscreen.text, "Off");
    EXPECT_FALSE(zw::fileExists(GameSettings::filePath())) << "opening is no change";

    slider.setValue(0.3f);
    // The new volume reaches the sound group from the slider change itself, before the panel
    // closes and without an apply() call in the test.
    EXPECT_FLOAT_EQ(zw::SoundSource::groupVolume(zw::SoundSource::kMusic), 0.3f);
    options.toggleFullscreen();
    EXPECT_EQ(fullscreen.text, "On");
    // False is passed in and true comes back, so the answer reflects the toggle and not the
    // argument.
    EXPECT_TRUE(zw::App::fullscreenWanted(false));
    options.nextDrivingButtons();
    EXPECT_EQ(buttons.text, "On");
    // Three changes have been made and applied, yet there is still no file; writing waits until
    // the panel closes.
    EXPECT_FALSE(zw::fileExists(GameSettings::filePath()));
    panel.setActive(false);
    ASSERT_TRUE(zw::fileExists(GameSettings::filePath()));
    GameSettings::resetToDefaults();
    ASSERT_TRUE(GameSettings::load());
    EXPECT_FLOAT_EQ(GameSettings::musicVolume, 0.3f);
    EXPECT_TRUE(GameSettings::fullscreen);
    EXPECT_EQ(GameSettings::drivingButtons, DrivingButtons::On);
}

} // namespace
