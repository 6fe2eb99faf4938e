// The game's own splash, menu and map scenes, headless: the splash hands over to the menu, the
// menu finds everything it works on, and the map's buttons reach the story panel and the
// loading screen.
#include <gtest/gtest.h>

#include "engine/sound/SoundSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/profile/GameSettings.h"
#include "game/profile/MenuStart.h"
#include "game/profile/OptionsPanel.h"
#include "game/profile/PlayerInfo.h"
#include "game/scenes/MusicController.h"
#include "tests/game/profile/StateTestSupport.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace {

class MenuScenesTest : public zwtest::StateTest {
protected:
    MenuScenesTest() { vehicle_test::registerAllOnce(); }
    void SetUp() override {
        zwtest::StateTest::SetUp();
        std::string err;
        ASSERT_TRUE(scenes.loadBuildList(&err)) << err;
    }

    zw::GameWorld game{options()};
    zw::World& world = game.world();
    zw::SceneManager& scenes = game.scenes();

    static zw::WorldOptions options() {
        zw::WorldOptions o;
        o.assetsDir = ZEDWAY_ASSETS_DIR;
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0f / 60);
    }
    void load(const char* name) {
        std::string err;
        ASSERT_TRUE(scenes.loadNow(world, name, &err)) << err;
    }
};

TEST_F(MenuScenesTest, SplashFadesThenLoadsTheMenu) {
    load("Splash");
    frames(60);
    EXPECT_EQ(scenes.activeName(), "Splash");
    frames(60 * 5);
    EXPECT_EQ(scenes.activeName(), "Menu");
}

TEST_F(MenuScenesTest, TheMenuHasEverythingItWorksOnAndHidesItsPanels) {
    load("Menu");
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
    ASSERT_NE(story, nullptr) << "a level never raced shows its story";
    EXPECT_EQ(PlayerInfo::ACTIVE_LEVEL_SCENENUMBER, 4);
    frames(1);
    EXPECT_EQ(scenes.activeName(), "Map");
    zw::SceneObject* go = nullptr;
    for (zw::Button* b : story->getAllInChildren<zw::Button>())
        if (b->object().name() == "ContinueButton") go = &b->object();
    ASSERT_NE(go, nullptr);
    go->get<zw::Button>()->click();
    frames(1);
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
    const auto overlap = [](const zw::Rect2D& a, const zw::Rect2D& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    const std::vector<const char*> top = {"BackButton", "MapTitle", "PlayerButton", "SupportButton", "Board"};
    const std::vector<const char*> bottom = {"CarBar", "label_Level_1"};
    // At the player's smallest UI scale too.
    for (std::int32_t uiScale : {100, GameSettings::kUiScaleMin})
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1280, 720}, {1920, 1080}, {1024, 768}, {2340, 1080}}) {
        GameSettings::uiScale = uiScale;
        GameSettings::applyUiScale();
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(uiScale) + " %");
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
                    EXPECT_FALSE(overlap(r, rectOf((*group)[j]))) << (*group)[i] << " / " << (*group)[j];
            }
        }
    }
    GameSettings::uiScale = GameSettings::kUiScaleDefault;
    GameSettings::applyUiScale();
}

} // namespace
