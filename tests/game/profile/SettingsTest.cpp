// The player's settings file: a round trip, the defaults for a missing or damaged file (with
// one log line for a damaged one), and the options panel writing it when it closes.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/sound/SoundSource.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/profile/GameSettings.h"
#include "game/profile/OptionsPanel.h"
#include "game/profile/PlayerInfo.h"
#include "tests/game/scenes/FlowFixture.h"

namespace {

// GameSettings is shared by the whole program, so each test must leave it at the defaults for the
// next one. TearDown restores the stored values first and then applies them, because resetting
// alone does not reach the sound groups or PlayerInfo.
class SettingsTest : public flow_test::FlowTest {
protected:
    void TearDown() override {
        GameSettings::resetToDefaults();
        GameSettings::apply();
        zw::App::setFullscreen(false);
        FlowTest::TearDown();
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before load() reads it.
    void write(const std::string& text) { std::ofstream(GameSettings::filePath(), std::ios::binary) << text; }
    int logLines() const { return static_cast<int>(zw::Log::lines().size()); }
};

TEST_F(SettingsTest, SavedValuesLoadBack) {
    // 0.25 and 0.5 have exact binary forms, so they can be compared for plain equality after the
    // trip through text.
    GameSettings::musicVolume = 0.25f;
    GameSettings::effectsVolume = 0.5f;
    GameSettings::fullscreen = true;
    GameSettings::drivingButtons = DrivingButtons::Off;
    GameSettings::showFrameRate = true;
    ASSERT_TRUE(GameSettings::save());
    GameSettings::resetToDefaults();
    ASSERT_TRUE(GameSettings::load());
    EXPECT_EQ(GameSettings::musicVolume, 0.25f);
    EXPECT_EQ(GameSettings::effectsVolume, 0.5f);
    EXPECT_TRUE(GameSettings::fullscreen);
    EXPECT_EQ(GameSettings::drivingButtons, DrivingButtons::Off);
    EXPECT_TRUE(GameSettings::showFrameRate);
}

TEST_F(SettingsTest, MissingFileGivesTheDefaultsQuietly) {
    // Any value other than the default 0.8 will do: it shows that load() resets the settings even
    // when it returns false.
    GameSettings::musicVolume = 0.1f;
    zw::Log::clear();
    EXPECT_FALSE(GameSettings::load());
    EXPECT_EQ(GameSettings::musicVolume, 0.8f);
    EXPECT_EQ(logLines(), 0);
}

TEST_F(SettingsTest, DamagedFileGivesTheDefaultsWithOneLogLine) {
    const std::string good = GameSettings::toText();
    // The longer texts carry one fault each: a volume of 2, a string in place of a bool, an
    // unknown button mode and an absent showFrameRate. The last case passes its length because it
    // begins with a zero byte, which would otherwise end the string at once.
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
        GameSettings::musicVolume = 0.1f;
        GameSettings::drivingButtons = DrivingButtons::On;
        zw::Log::clear();
        EXPECT_FALSE(GameSettings::load());
        // Several cases contain a valid musicVolume of 0.5, yet 0.8 is expected: one bad entry
        // discards the whole file, and nothing is taken over in part.
        EXPECT_EQ(GameSettings::musicVolume, 0.8f);
        EXPECT_EQ(GameSettings::drivingButtons, DrivingButtons::Automatic);
        // This has to be an ASSERT, since the next line reads the first log entry.
        ASSERT_EQ(logLines(), 1);
        EXPECT_NE(zw::Log::lines()[0].find("settings.json"), std::string::npos);
    }
    // The good text still loads, so the cases fail for their damage and nothing else.
    write(good);
    EXPECT_TRUE(GameSettings::load());
}

TEST_F(SettingsTest, DrivingButtonsOverrideTheGamesChoiceUnlessAutomatic) {
    // On and Off start from the opposite flag, so apply() has to change it. Automatic is tried
    // with both values, because it must leave either one alone.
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
    // Loading comes before the reset, so the test begins at the defaults whatever the load
    // produced.
    GameSettings::ensureLoaded();
    GameSettings::resetToDefaults();
    zw::SceneObject& panel = world.create("Options");
    // The panel stays inactive while its widgets are wired, so that activating it later finds the
    // slider and both labels in place.
    panel.setActive(false);
    zw::SceneObject& music = uiObject("Music", &panel);
    auto& slider = music.add<zw::Slider>();
    auto& fullscreen = uiObject("Fullscreen", &panel).add<zw::TextLabel>();
    auto& buttons = uiObject("Buttons", &panel).add<zw::TextLabel>();
    auto& options = panel.add<OptionsPanel>();
    options.musicVolume = &slider;
    options.fullscreenText = &fullscreen;
    options.drivingButtonsText = &buttons;
    panel.setActive(true);
    EXPECT_FLOAT_EQ(slider.value(), 0.8f) << "shows the current value";
    EXPECT_EQ(fullscreen.text, "Off");
    EXPECT_FALSE(zw::fileExists(GameSettings::filePath())) << "opening is no change";

    // Moving the slider must reach the music group's volume at once, without waiting for the panel
    // to close.
    slider.setValue(0.3f);
    EXPECT_FLOAT_EQ(zw::SoundSource::groupVolume(zw::SoundSource::kMusic), 0.3f);
    options.toggleFullscreen();
    EXPECT_EQ(fullscreen.text, "On");
    EXPECT_TRUE(zw::App::fullscreenWanted(false));
    // One step from the default Automatic leads to On.
    options.nextDrivingButtons();
    EXPECT_EQ(buttons.text, "On");
    EXPECT_FALSE(zw::fileExists(GameSettings::filePath()));
    // Deactivating the panel is what writes the file; the check just before shows that the three
    // changes had not done so.
    panel.setActive(false);
    ASSERT_TRUE(zw::fileExists(GameSettings::filePath()));
    // With the settings back at the defaults, the values checked below can only have come from the
    // file.
    GameSettings::resetToDefaults();
    ASSERT_TRUE(GameSettings::load());
    EXPECT_FLOAT_EQ(GameSettings::musicVolume, 0.3f);
    EXPECT_TRUE(GameSettings::fullscreen);
    EXPECT_EQ(GameSettings::drivingButtons, DrivingButtons::On);
}

} // namespace
