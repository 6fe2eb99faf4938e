// The shared race screen: a level's race controller gets its parts, the instruments and buttons
// read that race, the pause (button, Escape, a controller's Start, focus loss), restart and the
// way back to the map, the driving buttons shown for touch only, and the layout at four screen
// sizes: every visible rectangle on the screen, none overlapping another unless nested in it.
#include <algorithm>
#include <sstream>

#include "../LevelFixture.h"
#include "tests/game/scenes/EveryScreen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/io/App.h"
#include "game/common/ControlBindings.h"
#include "game/profile/GameSettings.h"
#include "game/profile/SaveControl.h"
#include "game/race/CarControlButton.h"
#include "game/race/hud/RaceScreen.h"
#include "game/race/hud/SpeedmeterScript.h"
#include "game/vehicle/CarInputControl.h"

namespace hud_test {
namespace {

class RaceScreenTest : public race_test::LevelTest {
protected:
    // A level whose race controller has only its start and finish: everything on screen comes
    // from the template.
    RaceControl& bareLevel() {
        zw::SceneObject& o = world.create("RaceController");
        RaceControl& rc = o.add<RaceControl>();
        rc.LevelMultiplier = 1;
        rc.LevelName = "Dead End";
        rc.StartPosition = &world.create("Start");
        rc.FinishPosition = &world.create("Finish");
        rc.FinishPosition->transform().setPosition({0, 0, 1000});
        return rc;
    }
    RaceScreen& screen(RaceControl& rc) {
        std::string error;
        zw::SceneObject* original = scenes.templateRoot(world, "ui/RaceScreen", &error);
        EXPECT_NE(original, nullptr) << error;
        zw::SceneObject& copy = world.spawn(*original, nullptr);
        auto* s = copy.get<RaceScreen>();
        s->raceController = &rc.object();
        return *s;
    }
    zw::SceneObject& part(RaceScreen& s, const char* path) {
        zw::SceneObject* o = s.object().findChild(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void press(zw::Key k) {
        keys->hold(k);
        steps(1);
        keys->release(k);
        steps(1);
    }
};

TEST_F(RaceScreenTest, ALevelsRaceControllerGetsEveryPartAndTheInstrumentsReadItsCar) {
    RaceControl& rc = bareLevel();
    RaceScreen& s = screen(rc);
    steps(2);
    EXPECT_EQ(logLinesWith("RaceScreen"), 0) << "every part found";
    for (const zw::RefBase* ref : std::initializer_list<const zw::RefBase*>{
             &rc.TipsPanel, &rc.ZombieCounter, &rc.HomerText, &rc.Fader, &rc.StartPositionLabel,
             &rc.FinishPositionLabel, &rc.CurrentRaceProgressLabel, &rc.LastRaceProgressLabel, &rc.RaceResultsPanel,
             &rc.MenuPanel, &rc.StatsRaceResult, &rc.StatsZombies, &rc.BestZombies, &rc.StatsHomers, &rc.BestHomers,
             &rc.StatsWoodenboxes, &rc.BestWoodenboxes, &rc.StatsArmyboxes, &rc.BestArmyboxes, &rc.StatsMetalboxes,
             &rc.BestMetalboxes, &rc.StatsCarLevelMultiplier, &rc.StatsLevelMultiplier, &rc.StatsMoneyEarned,
             &rc.TextZombiePrice, &rc.TextHomersPrice, &rc.TextWoodenBoxesPrice, &rc.TextArmyBoxesPrice,
             &rc.TextMetalBoxesPrice, &rc.RaceResultLabel, &rc.CarNameText, &rc.LevelNameText, &rc.BtnNextLevel,
             &rc.BtnToGarage, &rc.BtnNO2})
        EXPECT_TRUE(*ref);
    EXPECT_EQ(rc.CarNameText->text, "A-Class");
    EXPECT_EQ(rc.LevelNameText->text, "Dead End");
    EXPECT_TRUE(rc.ZombieCounter->object().transform().isChildOf(s.object().transform()));
    // The speed read-out reads the spawned car.
    ASSERT_TRUE(rc.currentCar);
    rc.currentCar->get<zw::RigidBody>()->setVelocity({0, 0, 25});
    steps(1);
    EXPECT_EQ(part(s, "Hud/Dashboard/SpeedDial/Speed").get<zw::TextLabel>()->text, "100");
    // The progress marker writes the race's progress.
    rc.currentCar->transform().setPosition({0, 0.5f, 500});
    steps(1);
    EXPECT_NEAR(rc.percentCompleted, 50, 0.5f);
    for (auto* b : s.object().getAllInChildren<CarControlButton>(true)) EXPECT_EQ(b->raceController, &rc.object());
}

TEST_F(RaceScreenTest, PartsALevelSetItselfAreKept) {
    RaceControl& rc = bareLevel();
    rc.ZombieCounter = label("LevelsOwnCounter");
    screen(rc);
    steps(1);
    EXPECT_EQ(rc.ZombieCounter->object().name(), "LevelsOwnCounter");
}

TEST_F(RaceScreenTest, PauseFreezesTimeAndInterruptsTheRaceUntilResumed) {
    RaceControl& rc = bareLevel();
    RaceScreen& s = screen(rc);
    steps(2);
    zw::SceneObject& menu = part(s, "MenuPanel");
    // The pause button's wiring, as a player's click runs it.
    part(s, "Hud/PauseButton").get<zw::Button>()->click();
    steps(1);
    EXPECT_TRUE(menu.activeSelf());
    EXPECT_FLOAT_EQ(world.time().scale, 0.0001f);
    EXPECT_EQ(rc.getRaceStatus(), RaceStatus::Interrupted);
    steps(10);
    EXPECT_EQ(rc.getRaceStatus(), RaceStatus::Interrupted) << "for as long as the menu is open";
    part(s, "MenuPanel/Panel/ResumeButton").get<zw::Button>()->click();
    steps(1);
    EXPECT_FALSE(menu.activeSelf());
    EXPECT_FLOAT_EQ(world.time().scale, 1);
    EXPECT_EQ(rc.getRaceStatus(), RaceStatus::Ongoing);
}

// The pause rebound: P and the Back button toggle it; Escape and Start no longer do.
TEST_F(RaceScreenTest, ARemappedPauseKeyAndButtonTogglePauseAndTheDefaultsNoLonger) {
    RaceControl& rc = bareLevel();
    RaceScreen& s = screen(rc);
    steps(2); // the screen has read the settings file (none: the defaults)
    ASSERT_EQ(ControlBindings::bindKey(ControlAction::Pause, zw::Key::P), "");
    ASSERT_EQ(ControlBindings::bindPad(ControlAction::Pause, PadControl::of(zw::PadButton::Back)), "");
    press(zw::Key::Escape);
    EXPECT_FALSE(s.paused()) << "Escape is no longer the pause key";
    keys->padButton(zw::PadButton::Start, true);
    steps(1);
    keys->padButton(zw::PadButton::Start, false);
    steps(1);
    EXPECT_FALSE(s.paused()) << "nor Start its button";
    press(zw::Key::P);
    EXPECT_TRUE(s.paused());
    press(zw::Key::P);
    EXPECT_FALSE(s.paused());
    keys->padButton(zw::PadButton::Back, true);
    steps(1);
    EXPECT_TRUE(s.paused());
    keys->padButton(zw::PadButton::Back, false);
    steps(1);
    ControlBindings::resetToDefaults();
}

TEST_F(RaceScreenTest, EscapeAndAControllersStartToggleThePauseAndLosingFocusOpensIt) {
    RaceControl& rc = bareLevel();
    RaceScreen& s = screen(rc);
    steps(2);
    press(zw::Key::Escape);
    EXPECT_TRUE(s.paused());
    EXPECT_TRUE(rc.getMenuIsShown());
    press(zw::Key::Escape);
    EXPECT_FALSE(s.paused());
    EXPECT_FALSE(rc.getMenuIsShown());

    keys->padButton(zw::PadButton::Start, true);
    steps(1);
    EXPECT_TRUE(s.paused()) << "Start opens the menu";
    steps(3);
    EXPECT_TRUE(s.paused()) << "holding Start does not toggle it again";
    keys->padButton(zw::PadButton::Start, false);
    steps(1);
    keys->padButton(zw::PadButton::Start, true);
    steps(1);
    EXPECT_FALSE(s.paused()) << "a second press resumes";
    keys->padButton(zw::PadButton::Start, false);

    keys->loseFocus();
    steps(1);
    EXPECT_TRUE(s.paused());
    keys->loseFocus();
    steps(1);
    EXPECT_TRUE(s.paused()) << "losing focus again leaves it open";
    EXPECT_FLOAT_EQ(world.time().scale, 0.0001f);
}

TEST_F(RaceScreenTest, RestartFromThePauseResumesAndReloadsTheLevel) {
    ASSERT_TRUE(scenes.loadBuildList(nullptr));
    std::string error;
    ASSERT_TRUE(scenes.loadNow(world, "Showcase", &error)) << error; // any scene, to be restarted
    RaceControl& rc = bareLevel();
    RaceScreen& s = screen(rc);
    steps(2);
    s.Pause();
    part(s, "MenuPanel/Panel/RestartButton").get<zw::Button>()->click();
    EXPECT_FLOAT_EQ(world.time().scale, 1) << "a restarted level does not start frozen";
    zw::Ref<zw::SceneObject> screenObject = &s.object();
    steps(1);
    EXPECT_EQ(scenes.activeName(), "Showcase");
    EXPECT_FALSE(screenObject) << "the old level went with the reload";
}

// The way out of a level: the pause menu's map button and the result screen's two buttons. A
// scene that is not there is one log line and the level stays as it was (paused, or frozen
// behind its results); one that is there loads with time running again.
TEST_F(RaceScreenTest, LeavingForAMissingSceneLogsOneLineAndStaysWhileAPresentOneLoadsWithTimeRunning) {
    ASSERT_TRUE(scenes.loadBuildList(nullptr));
    struct Case {
        const char* button;
        bool fromResults;
        bool present; // build number 0 (the splash) stands in for a scene that is there
    } cases[] = {{"MenuPanel/Panel/MapButton", false, false},
                 {"MenuPanel/Panel/MapButton", false, true},
                 {"RaceResultsPanel/Panel/BtnToGarage", true, false},
                 {"RaceResultsPanel/Panel/BtnToGarage", true, true},
                 {"RaceResultsPanel/Panel/BtnNextLevel", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.present ? " present" : " missing"));
        std::string error;
        // A scene that stays put while the race runs its course on top of it.
        ASSERT_TRUE(scenes.loadNow(world, "Showcase", &error)) << error;
        world.time().scale = 1;
        RaceControl& rc = bareLevel();
        RaceScreen& s = screen(rc);
        s.mapScene = s.garageScene = c.present ? 0 : 42;
        steps(2);
        if (c.fromResults) {
            breakDown(rc);
            untilResults(rc);
        } else {
            s.Pause();
        }
        zw::Ref<zw::SceneObject> level = &rc.object();
        zw::Log::clear();
        part(s, c.button).get<zw::Button>()->click();
        steps(1);
        if (c.present) {
            EXPECT_FALSE(level) << "the level was replaced";
            EXPECT_FLOAT_EQ(world.time().scale, 1);
            continue;
        }
        ASSERT_TRUE(level);
        EXPECT_EQ(zw::Log::lines().size(), 1u);
        EXPECT_EQ(logLinesWith("build number 42"), 1);
        EXPECT_FLOAT_EQ(world.time().scale, 0.0001f) << "still paused or frozen";
        EXPECT_EQ(s.paused(), !c.fromResults);
    }
}

// The map loads the progress file when it starts, and the result screen books the race in memory
// only: "Next level" saves first, so the level the race opened (and the race itself) are still
// there once the map has loaded the file.
TEST_F(RaceScreenTest, NextLevelSavesTheRaceBeforeTheMapReadsTheProgressFile) {
    std::string dir = (std::filesystem::temp_directory_path() / "zedway-next-level-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    zw::App::setDataDir(dir);
    const bool level2 = PlayerInfo::LEVEL_2_AVAILABLE;
    const std::int32_t races = PlayerInfo::RACES_COUNT;
    PlayerInfo::LEVEL_2_AVAILABLE = false;

    RaceControl& rc = bareLevel();
    rc.LevelToUnlock = 2;
    RaceScreen& s = screen(rc);
    s.mapScene = 42; // not there: the level stays, and the file can be read back here
    steps(2);
    // At the finish and at rest: the race is complete.
    rc.currentCar->transform().setPosition({0, 0, 995});
    setSpeed(rc, 0);
    untilResults(rc);
    ASSERT_EQ(rc.getRaceStatus(), RaceStatus::Complete);
    const std::int32_t counted = PlayerInfo::RACES_COUNT;
    part(s, "RaceResultsPanel/Panel/BtnNextLevel").get<zw::Button>()->click();

    // What the map's save component then reads.
    PlayerInfo::LEVEL_2_AVAILABLE = false;
    PlayerInfo::RACES_COUNT = -1;
    SaveControl& load = world.create("MapSave").add<SaveControl>();
    load.FileName = "progress";
    load.LoadPlayer();
    EXPECT_TRUE(PlayerInfo::LEVEL_2_AVAILABLE);
    EXPECT_EQ(PlayerInfo::RACES_COUNT, counted);

    PlayerInfo::LEVEL_2_AVAILABLE = level2;
    PlayerInfo::RACES_COUNT = races;
    zw::App::setDataDir("");
    std::filesystem::remove_all(dir);
}

TEST_F(RaceScreenTest, ThePauseStaysShutBehindTheResultScreen) {
    RaceControl& rc = bareLevel();
    RaceScreen& s = screen(rc);
    steps(2);
    breakDown(rc);
    untilResults(rc);
    EXPECT_FLOAT_EQ(world.time().scale, 0.0001f);
    press(zw::Key::Escape);
    EXPECT_FALSE(s.paused());
    EXPECT_FLOAT_EQ(world.time().scale, 0.0001f) << "escape does not thaw the race behind its results";
}

TEST_F(RaceScreenTest, DrivingButtonsFollowThePlayersSettingAndOnAutomaticShowOnceATouchIsSeen) {
    RaceScreen::touchSeen = false;
    RaceControl& rc = bareLevel();
    RaceScreen& s = screen(rc);
    zw::SceneObject& buttons = part(s, "TouchButtons");
    steps(1);
    rc.currentCar->add<CarInputControl>(); // the test's cars glide without one
    struct Case {
        DrivingButtons setting;
        bool levelSays, touched, shown;
    } cases[] = {{DrivingButtons::Automatic, false, false, false}, {DrivingButtons::Automatic, true, false, true},
                 {DrivingButtons::On, false, false, true},         {DrivingButtons::Off, true, true, false},
                 {DrivingButtons::Automatic, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.setting));
        GameSettings::drivingButtons = c.setting;
        s.showTouchButtons = c.levelSays;
        RaceScreen::touchSeen = c.touched;
        steps(1);
        EXPECT_EQ(buttons.activeSelf(), c.shown);
        // The dashboard leaves the middle of the screen, where the car is, to the car while the
        // bottom corners are free, and sits between the buttons while they show.
        zw::UiSystem::of(world)->layout(world);
        const zw::Rect2D dash = part(s, "Hud/Dashboard").get<zw::UiRect>()->screenRect();
        const zw::Rect2D left = part(s, "TouchButtons/BtnRight").get<zw::UiRect>()->screenRect();
        const zw::Rect2D right = part(s, "TouchButtons/BtnReverse").get<zw::UiRect>()->screenRect();
        if (c.shown) {
            EXPECT_GT(dash.min.x, left.max.x);
            EXPECT_LT(dash.max.x, right.min.x);
        } else {
            EXPECT_GT(dash.min.x, 0.6f * 1280) << "over the car";
            EXPECT_GT(dash.max.x, 0.95f * 1280) << "not in the corner";
        }
    }
    GameSettings::drivingButtons = DrivingButtons::Automatic;
    s.showTouchButtons = false;
    RaceScreen::touchSeen = false;
    steps(1);
    ASSERT_FALSE(buttons.activeSelf());
    const auto finger = keys->touchDown({5, 700});
    steps(1);
    keys->touchUp(finger, {5, 700});
    steps(1);
    EXPECT_TRUE(buttons.activeSelf()) << "a finger on the screen brings them";
    // Held on screen, the gas button drives the car alongside the keys.
    zw::UiSystem::of(world)->layout(world);
    auto* gas = part(s, "TouchButtons/BtnGas").get<zw::UiRect>();
    const zw::Vec2 at = gas->screenRect().center();
    const auto thumb = keys->touchDown(at);
    steps(2);
    auto* input = rc.currentCar->get<CarInputControl>();
    EXPECT_TRUE(input->MOBILE_BUTTON_isGas);
    EXPECT_TRUE(input->isGas);
    keys->touchUp(thumb, at);
    steps(1);
    EXPECT_FALSE(input->isGas);
    RaceScreen::touchSeen = false;
}

TEST_F(RaceScreenTest, TheFrameRateShowsWhenThePlayerAsksForIt) {
    RaceControl& rc = bareLevel();
    RaceScreen& s = screen(rc);
    zw::SceneObject& fps = part(s, "Hud/FrameRate");
    for (bool wanted : {false, true, false}) {
        GameSettings::showFrameRate = wanted;
        steps(1);
        EXPECT_EQ(fps.activeSelf(), wanted);
    }
}

// ---- layout ---------------------------------------------------------------------------------

struct Box {
    const zw::SceneObject* object;
    zw::Rect2D rect;
};

std::string pathOf(const zw::SceneObject& o) {
    std::string p = o.name();
    for (const zw::Transform* t = o.transform().parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
    return p;
}

bool drawsOrTakesPointers(const zw::SceneObject& o) {
    for (const auto& c : o.components())
        if (dynamic_cast<const zw::Graphic*>(c.get()) || dynamic_cast<const zw::Selectable*>(c.get())) return true;
    return false;
}

bool turned(const zw::SceneObject& o) {
    return std::fabs(zw::deltaAngle(0, o.transform().localEulerAngles().z)) > 1e-3f;
}

// Visible rectangles below `o`, skipping turned ones (needles, ticks: drawn turned about their
// pivot, inside their dial's box) and whatever is below them.
void collect(const zw::SceneObject& o, std::vector<Box>& out) {
    if (!o.activeInHierarchy() || turned(o)) return;
    auto* r = o.get<zw::UiRect>();
    if (r && drawsOrTakesPointers(o)) out.push_back({&o, r->screenRect()});
    for (const zw::Transform* c : o.transform().children()) collect(c->object(), out);
}

bool nested(const zw::SceneObject& a, const zw::SceneObject& b) {
    return a.transform().isChildOf(b.transform()) || b.transform().isChildOf(a.transform());
}

// A marker riding over a bar's end marks, or this race's marker over the last race's.
bool markerByDesign(const zw::SceneObject& a, const zw::SceneObject& b) {
    auto marker = [](const zw::SceneObject& o) {
        return o.name() == "CarMarker" || o.name() == "CurrentRaceMark" || o.name() == "LastRaceMark";
    };
    return (marker(a) || marker(b)) && a.transform().parent() == b.transform().parent();
}

// `uiScale`: the player's UI scale as a fraction; below 1 the player has asked for smaller text.
std::string problems(const std::vector<Box>& boxes, zw::Vec2 screen, float uiScale) {
    std::ostringstream out;
    constexpr float eps = 0.5f; // pixels: rounding of the canvas scale
    for (const Box& b : boxes) {
        const zw::Rect2D& r = b.rect;
        // A label's text stays inside its own rectangle (a little slack for descenders).
        if (auto* label = b.object->get<zw::TextLabel>()) {
            const float scale = b.object->get<zw::UiRect>()->canvasScale();
            const float slackY = 0.25f * static_cast<float>(label->fontSize) * scale;
            // Legible on a phone: capitals (0.73 of the size in DejaVu Sans) at least 2 % of the
            // screen high, or as much less as the player's smaller UI scale asks for.
            if (0.729f * static_cast<float>(label->fontSize) * scale < 0.02f * std::min(1.0f, uiScale) * screen.y * 0.999f)
                out << "text too small: " << pathOf(*b.object) << " (" << label->fontSize << ")\n";
            for (const zw::LaidGlyph& g : label->layoutIn(r, scale).glyphs)
                if (g.rect.min.x < r.min.x - 1 || g.rect.max.x > r.max.x + 1 || g.rect.min.y < r.min.y - slackY ||
                    g.rect.max.y > r.max.y + slackY) {
                    out << "text leaves its label: " << pathOf(*b.object) << " \"" << label->text << "\"\n";
                    break;
                }
        }
        if (r.min.x < -eps || r.min.y < -eps || r.max.x > screen.x + eps || r.max.y > screen.y + eps)
            out << "off screen: " << pathOf(*b.object) << "\n";
        if (r.width() <= 0 || r.height() <= 0) out << "empty: " << pathOf(*b.object) << "\n";
    }
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &a = boxes[i], &b = boxes[j];
            if (nested(*a.object, *b.object) || markerByDesign(*a.object, *b.object)) continue;
            const float w = std::min(a.rect.max.x, b.rect.max.x) - std::max(a.rect.min.x, b.rect.min.x);
            const float h = std::min(a.rect.max.y, b.rect.max.y) - std::max(a.rect.min.y, b.rect.min.y);
            if (w > eps && h > eps) out << "overlap: " << pathOf(*a.object) << " and " << pathOf(*b.object) << "\n";
        }
    return out.str();
}

TEST_F(RaceScreenTest, EveryPartFitsTheScreenWithoutOverlapsAtFourScreenSizes) {
    RaceControl& rc = bareLevel();
    RaceScreen& s = screen(rc);
    rc.HomerMinNormal = {0.35f, 0.7f}; // Level 1's homer sign, at rest and at its blink's peak
    rc.HomerMaxNormal = {0.65f, 0.8f};
    rc.HomerMinBlink = {0.3f, 0.68f};
    rc.HomerMaxBlink = {0.7f, 0.83f};
    s.showTouchButtons = true;
    steps(2);
    // Mid-race with everything that can show at once: the driving buttons with NO2, both
    // lamps, the homer sign and the big status line.
    auto showEverything = [&] {
        for (const char* path : {"TouchButtons/BtnNO2", "Hud/FrameRate", "Hud/CheckEngineLamp",
                                 "Hud/Dashboard/Temperature/OverheatLamp", "Hud/HomerArea/HomerText", "Hud/RaceResultLabel"})
            part(s, path).setActive(true);
    };
    showEverything();
    auto* homer = part(s, "Hud/HomerArea/HomerText").get<zw::UiRect>();
    // The longest texts each label shows.
    rc.RaceResultLabel->text = "ENGINE IS OVERHEATED";
    rc.CarNameText->text = "Minivan";
    rc.LevelNameText->text = "Level 1: Dead Man's Highway";
    rc.ZombieCounter->text = "999";
    rc.StatsRaceResult->text = "Car is overheated";
    rc.StatsMoneyEarned->text = "1234567";
    for (const zw::Ref<zw::TextLabel>* l : {&rc.StatsZombies, &rc.StatsHomers, &rc.StatsWoodenboxes,
                                              &rc.StatsArmyboxes, &rc.StatsMetalboxes})
        (*l)->text = "999";
    for (const zw::Ref<zw::TextLabel>* l : {&rc.TextZombiePrice, &rc.TextHomersPrice, &rc.TextWoodenBoxesPrice,
                                              &rc.TextArmyBoxesPrice, &rc.TextMetalBoxesPrice})
        (*l)->text = "250";
    rc.StatsCarLevelMultiplier->text = rc.StatsLevelMultiplier->text = "X 5";
    part(s, "Fader").setActive(false);

    auto& ui = *zw::UiSystem::of(world);
    zwtest::atEveryScreenAndUiScale([&](int w, int h, std::int32_t uiScale) {
        const zw::Vec2 size{static_cast<float>(w), static_cast<float>(h)};
        ui.setScreenSize(size);
        struct State {
            const char* name;
            std::vector<const char*> shown; // overlays open in this state
            const char* root;               // the part checked
            bool blink = false;             // the homer sign at its blink's peak
            bool buttons = true;            // the driving buttons shown
        } states[] = {{"racing", {}, "Hud"},
                      {"racing, the homer sign blinking", {}, "Hud", true},
                      {"racing on keys, the dashboard in its corner", {}, "Hud", true, false},
                      {"paused", {"MenuPanel"}, "MenuPanel/Panel"},
                      {"results", {"RaceResultsPanel"}, "RaceResultsPanel/Panel"},
                      {"tips", {"TipsPanel"}, "TipsPanel"}};
        for (const State& st : states) {
            SCOPED_TRACE(st.name);
            if (s.showTouchButtons != st.buttons) {
                s.showTouchButtons = st.buttons;
                steps(1); // the screen hides the buttons and moves the dashboard
                showEverything();
            }
            for (const char* o : {"MenuPanel", "RaceResultsPanel", "TipsPanel"}) part(s, o).setActive(false);
            for (const char* o : st.shown) part(s, o).setActive(true);
            homer->anchorMin = st.blink ? rc.HomerMinBlink : rc.HomerMinNormal;
            homer->anchorMax = st.blink ? rc.HomerMaxBlink : rc.HomerMaxNormal;
            if (std::string(st.name) == "results")
                for (const char* best : {"Zombies/BestZombies", "MetalBoxes/BestMetalboxes"})
                    part(s, (std::string("RaceResultsPanel/Panel/Rows/") + best).c_str()).setActive(true);
            ui.layout(world);
            std::vector<Box> boxes;
            if (std::string(st.root) == "Hud") {
                collect(part(s, "Hud"), boxes);
                collect(part(s, "TouchButtons"), boxes); // the HUD and the buttons together
            } else {
                collect(part(s, st.root), boxes);
            }
            if (boxes.empty()) continue;
            EXPECT_EQ(problems(boxes, size, static_cast<float>(uiScale) / 100.0f), "");
        }
    });
}

} // namespace
} // namespace hud_test
