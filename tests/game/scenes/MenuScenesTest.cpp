// The game's own splash, menu and map scenes, headless: the splash hands over to the menu, the
// menu finds everything it works on, and the map's buttons reach the story panel and the
// loading screen.
#include <gtest/gtest.h>

#include "engine/input/scripted/ScriptedInputBackend.h"
#include "engine/sound/SoundSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/profile/GameSettings.h"
#include "game/common/ControlBindings.h"
#include "game/profile/MenuStart.h"
#include "game/profile/OptionsPanel.h"
#include "game/profile/PlayerInfo.h"
#include "game/scenes/MusicController.h"
#include "tests/game/scenes/EveryScreen.h"
#include "tests/game/scenes/ShippedScenes.h"

namespace {

class MenuScenesTest : public zwtest::ShippedScenesTest {};

TEST_F(MenuScenesTest, SplashFadesThenLoadsTheMenu) {
    load("Splash");
    // One second in, the splash must still be up; the next 300 frames give it until second six to
    // reach the menu.
    frames(60);
    EXPECT_EQ(scenes.activeName(), "Splash");
    frames(60 * 5);
    EXPECT_EQ(scenes.activeName(), "Menu");
}

TEST_F(MenuScenesTest, TheMenuHasEverythingItWorksOnAndHidesItsPanels) {
    load("Menu");
    // Looked up before the first frame, while the panels are still showing; two frames later find
    // no longer returns them.
    for (const char* name : {"PlayerChoosePanel", "NewPlayerPanel", "Button_male", "Button_female",
                             "Dropdown_Players", "Text_PlayerName", "Image_PlayerPhoto", "Input_name"})
        EXPECT_NE(world.find(name), nullptr) << name;
    frames(2);
    EXPECT_EQ(world.find("PlayerChoosePanel"), nullptr) << "hidden at start";
    EXPECT_EQ(world.find("NewPlayerPanel"), nullptr);
    EXPECT_EQ(world.find("OptionsPanel"), nullptr);
    // Start without a player asks for one.
    world.find("StartButton")->get<zw::Button>()->click();
    frames(1);
    EXPECT_NE(world.find("PlayerChoosePanel"), nullptr);
    EXPECT_EQ(scenes.activeName(), "Menu");
    // The options panel reaches its controls.
    world.find("OptionsButton")->get<zw::Button>()->click();
    frames(1);
    zw::SceneObject* options = world.find("OptionsPanel");
    ASSERT_NE(options, nullptr);
    const OptionsPanel* panel = options->get<OptionsPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->musicVolume && panel->effectsVolume && panel->fullscreenText && panel->drivingButtonsText &&
                panel->frameRateText);
    EXPECT_EQ(panel->fullscreenText->text, "Off");
}

TEST_F(MenuScenesTest, OneTrackPlaysAtATimeAndTheRaceTrackTakesOverInTheLevel) {
    // The order of the route is part of the test: the Garage keeps the track it is entered with.
    // Coming from the Map it plays menu_track, coming from Level_1 race_track, and the Map then
    // switches back.
    const struct {
        const char* scene;
        const char* track;
    } route[] = {{"Menu", "sounds/menu_track"},      {"Map", "sounds/menu_track"},
                 {"Garage", "sounds/menu_track"},    {"Level_1", "sounds/race_track"},
                 {"Garage", "sounds/race_track"},    {"Map", "sounds/menu_track"},
                 {"Menu", "sounds/menu_track"}};
    for (const auto& step : route) {
        SCOPED_TRACE(step.scene);
        load(step.scene);
        frames(2);
        const auto music = world.findAll<MusicController>(true);
        ASSERT_EQ(music.size(), 1u);
        const zw::SoundSource* s = music[0]->object().get<zw::SoundSource>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->clip.path, step.track);
    }
}

TEST_F(MenuScenesTest, MapLevelOneShowsItsStoryThenContinuesBehindTheLoadingScreen) {
    load("Map");
    frames(2);
    world.find("Level_1_button")->get<zw::Button>()->click();
    zw::SceneObject* story = world.find("PanelStory_1");
    // No frame has run since the click, so the button's handler must have shown the panel by
    // itself.
    ASSERT_NE(story, nullptr) << "a level never raced shows its story";
    EXPECT_EQ(PlayerInfo::ACTIVE_LEVEL_SCENENUMBER, 4);
    frames(1);
    EXPECT_EQ(scenes.activeName(), "Map");
    zw::SceneObject* go = nullptr;
    // Searched below this story panel, so a ContinueButton elsewhere in the scene cannot be taken
    // for it.
    for (zw::Button* b : story->getAllInChildren<zw::Button>())
        if (b->object().name() == "ContinueButton") go = &b->object();
    ASSERT_NE(go, nullptr);
    go->get<zw::Button>()->click();
    frames(1);
    // Continue leads to the Garage first, although ACTIVE_LEVEL_SCENENUMBER already holds the
    // level's number, 4.
    EXPECT_EQ(scenes.activeName(), "Garage");
}

} // namespace

namespace {

TEST_F(MenuScenesTest, TheMapMarksTheCarPickedLast) {
    load("Map");
    frames(2);
    PlayerInfo::CAR_4X4_ISAVAILABLE = true; // earned while the map is open
    frames(1);
    world.find("Car_2")->get<zw::Button>()->click();
    frames(1);
    EXPECT_EQ(PlayerInfo::CURRENT_CAR, CarType::Car4X4);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(world.find("CarMark_" + std::to_string(i)) != nullptr, i == 2) << i;
}

// A new player's map: every car but the A-Class shows its padlock and what unlocks it, and its
// button does nothing.
TEST_F(MenuScenesTest, TheMapShowsLockedCarsLockedAndTheirButtonsDoNothing) {
    load("Map");
    frames(2);
    const char* texts[] = {"", "Complete level 1 to unlock the car", "Complete level 2 to unlock the car",
                           "Complete level 3 to unlock the car", "Will be available soon"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i);
        zw::SceneObject* lock = world.find("CarLock_" + n);
        EXPECT_EQ(lock != nullptr, i > 0);
        if (lock) {
            EXPECT_EQ(lock->findChild("Caption/LockText")->get<zw::TextLabel>()->text, texts[i]);
        }
        world.find("Car_" + n)->get<zw::Button>()->click();
        frames(1);
        EXPECT_EQ(PlayerInfo::CURRENT_CAR, CarType::CarAclass);
    }
    EXPECT_FALSE(PlayerInfo::CAR_MUSCLE_ISAVAILABLE);
    EXPECT_FALSE(PlayerInfo::CAR_MINIVAN_ISAVAILABLE);
}

// The title screen on the same screens and UI scales: the logo, the player card, the buttons and
// the key hint are on the screen and clear of each other.
TEST_F(MenuScenesTest, TheTitleScreenFitsEveryScreenWithoutOverlaps) {
    load("Menu");
    frames(2);
    const std::vector<const char*> parts = {"Logo", "PlayerCard", "QuitButton", "KeyHint", "StartButton",
                                            "ChoosePlayerButton", "NewPlayerButton", "OptionsButton", "ExtrasButton"};
    zwtest::atEveryScreenAndUiScale([&](int w, int h, std::int32_t /*uiScale*/) {
        game.resize(w, h);
        game.ui().layout(world);
        std::vector<zw::Rect2D> rects;
        for (const char* name : parts) {
            zw::SceneObject* o = world.find(name);
            ASSERT_NE(o, nullptr) << name;
            rects.push_back(o->get<zw::UiRect>()->screenRect());
            const zw::Rect2D& r = rects.back();
            EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= w && r.max.y <= h) << name;
        }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const zw::Rect2D &a = rects[i], &b = rects[j];
                EXPECT_FALSE(zwtest::overlap(a, b))
                    << parts[i] << " / " << parts[j];
            }
    });
}

// The map on the screens the game is played on, a phone's 19.5:9 among them: the title and the
// top buttons stay clear of each other and of the map's board, the car bar and the first level's
// label stay clear of each other, and all of it is on the screen.
TEST_F(MenuScenesTest, TheMapFitsEveryScreenWithoutOverlaps) {
    load("Map");
    frames(2);
    const auto rectOf = [&](const char* name) {
        zw::SceneObject* o = world.find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->get<zw::UiRect>()->screenRect() : zw::Rect2D{};
    };
    const std::vector<const char*> top = {"BackButton", "MapTitle", "PlayerButton", "SupportButton", "Board"};
    const std::vector<const char*> bottom = {"CarBar", "label_Level_1"};
    zwtest::atEveryScreenAndUiScale([&](int w, int h, std::int32_t /*uiScale*/) {
        game.resize(w, h);
        game.ui().layout(world);
        for (const auto* group : {&top, &bottom}) {
            for (std::size_t i = 0; i < group->size(); ++i) {
                const zw::Rect2D r = rectOf((*group)[i]);
                EXPECT_GE(r.min.x, 0) << (*group)[i];
                EXPECT_GE(r.min.y, 0) << (*group)[i];
                EXPECT_LE(r.max.x, w) << (*group)[i];
                EXPECT_LE(r.max.y, h) << (*group)[i];
                for (std::size_t j = i + 1; j < group->size(); ++j)
                    EXPECT_FALSE(zwtest::overlap(r, rectOf((*group)[j]))) << (*group)[i] << " / " << (*group)[j];
            }
        }
    });
}

} // namespace

namespace {

// The menu's options panel as a player works it, by mouse and keyboard and controller: a control
// binds the next key or button pressed, a clash is refused with its message, Escape can be bound
// without closing the dialog, and Defaults puts everything back.
class OptionsControlsTest : public zwtest::StateTest {
protected:
    OptionsControlsTest() { vehicle_test::registerAllOnce(); }
    void SetUp() override {
        zwtest::StateTest::SetUp();
        std::string err;
        ASSERT_TRUE(scenes.loadBuildList(&err)) << err;
        ASSERT_TRUE(scenes.loadNow(world, "Menu", &err)) << err;
        frames(2);
        click("OptionsButton");
        ASSERT_NE(world.find("OptionsPanel"), nullptr);
    }
    void TearDown() override {
        ControlBindings::resetToDefaults();
        zwtest::StateTest::TearDown();
    }
    static zw::WorldOptions options() {
        zw::WorldOptions o;
        o.assetsDir = ZEDWAY_ASSETS_DIR;
        o.input = std::make_unique<zw::ScriptedInputBackend>();
        return o;
    }
    zw::GameWorld game{options()};
    zw::World& world = game.world();
    zw::SceneManager& scenes = game.scenes();
    zw::ScriptedInputBackend& script() { return static_cast<zw::ScriptedInputBackend&>(game.input().backend()); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0f / 60);
    }
    void click(const std::string& name) {
        zw::SceneObject* o = world.find(name);
        ASSERT_NE(o, nullptr) << name;
        game.ui().layout(world);
        const zw::Vec2 c = o->get<zw::UiRect>()->screenRect().center();
        script().mouseDown(c);
        frames(1);
        script().mouseUp(c);
        frames(1);
    }
    void press(zw::Key k) {
        script().hold(k);
        frames(1);
        script().release(k);
        frames(1);
    }
    std::string caption(const std::string& button) {
        return world.find(button)->findChild("Caption")->get<zw::TextLabel>()->text;
    }
    std::string message() { return world.find("ControlsMessage")->get<zw::TextLabel>()->text; }
};

TEST_F(OptionsControlsTest, AClickedControlBindsTheNextKeyAndAClashIsRefusedWithItsMessage) {
    EXPECT_EQ(caption("GasKeyButton"), "Up");
    EXPECT_EQ(caption("GasPadButton"), "RT / A");
    click("GasKeyButton");
    EXPECT_EQ(caption("GasKeyButton"), "Press a key");
    press(zw::Key::W);
    EXPECT_EQ(ControlBindings::key(ControlAction::Gas), zw::Key::W);
    EXPECT_EQ(caption("GasKeyButton"), "W");
    EXPECT_EQ(message(), "");

    click("ReverseKeyButton");
    press(zw::Key::W);
    EXPECT_EQ(message(), "W is already bound to Gas");
    EXPECT_EQ(ControlBindings::key(ControlAction::Reverse), zw::Key::Down) << "refused: nothing changes";
    EXPECT_EQ(caption("ReverseKeyButton"), "Down");

    // Escape while a key is awaited binds it; the dialog stays open.
    click("NO2KeyButton");
    press(zw::Key::Escape);
    EXPECT_EQ(message(), "Escape is already bound to Pause");
    EXPECT_NE(world.find("OptionsPanel"), nullptr);
    click("PauseKeyButton");
    press(zw::Key::P);
    click("NO2KeyButton");
    press(zw::Key::Escape);
    EXPECT_EQ(ControlBindings::key(ControlAction::NO2), zw::Key::Escape);
    EXPECT_NE(world.find("OptionsPanel"), nullptr);

    // A controller button, and one another action holds.
    click("NO2PadButton");
    script().padButton(zw::PadButton::Y, true);
    frames(1);
    script().padButton(zw::PadButton::Y, false);
    frames(1);
    EXPECT_EQ(caption("NO2PadButton"), "Y");
    click("GasPadButton");
    script().padAxis(zw::PadAxis::LeftTrigger, 1);
    frames(1);
    script().padAxis(zw::PadAxis::LeftTrigger, 0);
    frames(1);
    EXPECT_EQ(message(), "LT is already bound to Reverse");
    EXPECT_EQ(caption("GasPadButton"), "RT / A");

    // Clicking the waiting button again keeps what it had.
    click("SteerLeftKeyButton");
    click("SteerLeftKeyButton");
    press(zw::Key::Q);
    EXPECT_EQ(ControlBindings::key(ControlAction::SteerLeft), zw::Key::Left);

    // Closing writes the file; Defaults puts every control back.
    press(zw::Key::Return); // not awaited: Return does nothing here
    click("OptionsCloseButton");
    EXPECT_EQ(world.find("OptionsPanel"), nullptr);
    GameSettings::resetToDefaults();
    ASSERT_TRUE(GameSettings::load());
    EXPECT_EQ(ControlBindings::key(ControlAction::Gas), zw::Key::W);
    EXPECT_EQ(ControlBindings::pad(ControlAction::NO2), std::vector{PadControl::of(zw::PadButton::Y)});
    click("OptionsButton");
    click("ControlsDefaultsButton");
    EXPECT_EQ(ControlBindings::keys, ControlBindings::defaultKeys());
    EXPECT_EQ(ControlBindings::pads, ControlBindings::defaultPads());
    EXPECT_EQ(caption("GasKeyButton"), "Up");
    EXPECT_EQ(caption("NO2PadButton"), "X / LB / RB");
}

// The panel at the four screen sizes and every UI scale: on the screen, its buttons and
// labels clear of each other, every caption inside its button, the longest key names too.
TEST_F(OptionsControlsTest, ThePanelFitsEveryScreenWithTheLongestNames) {
    const zw::Key longest[] = {zw::Key::RightShift, zw::Key::LeftShift, zw::Key::Backspace,
                               zw::Key::RightCtrl, zw::Key::LeftCtrl, zw::Key::RightAlt};
    for (std::size_t i = 0; i < kControlActionCount; ++i) ControlBindings::keys[i] = longest[i];
    click("OptionsCloseButton");
    click("OptionsButton");
    world.find("ControlsMessage")->get<zw::TextLabel>()->text = "R-stick right is already bound to Steer right";
    zw::SceneObject* window = world.find("OptionsPanel")->findChild("Window");
    ASSERT_NE(window, nullptr);
    zwtest::atEveryScreenAndUiScale([&](int w, int h, std::int32_t /*uiScale*/) {
        game.resize(w, h);
        game.ui().layout(world);
        std::vector<const zw::SceneObject*> parts;
        for (const zw::Transform* t : window->transform().children()) parts.push_back(&t->object());
        const auto rectOf = [](const zw::SceneObject& o) { return o.get<zw::UiRect>()->screenRect(); };
        const zw::Rect2D panel = rectOf(*window);
        EXPECT_TRUE(panel.min.x >= 0 && panel.min.y >= 0 && panel.max.x <= w && panel.max.y <= h);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const zw::Rect2D r = rectOf(*parts[i]);
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                const zw::Rect2D q = rectOf(*parts[j]);
                EXPECT_FALSE(zwtest::overlap(r, q))
                    << parts[i]->name() << " / " << parts[j]->name();
            }
            // The text stays inside its label: the label's own, or a button's caption.
            const zw::SceneObject* text = parts[i]->get<zw::TextLabel>() ? parts[i] : parts[i]->findChild("Caption");
            if (!text) continue;
            const auto* label = text->get<zw::TextLabel>();
            const zw::Rect2D box = rectOf(*text);
            for (const zw::LaidGlyph& g : label->layoutIn(box, text->get<zw::UiRect>()->canvasScale()).glyphs)
                EXPECT_TRUE(g.rect.min.x >= box.min.x - 1 && g.rect.max.x <= box.max.x + 1)
                    << parts[i]->name() << " \"" << label->text << "\"";
        }
    });
}

} // namespace
