// The level map and the player panel: which levels are open, picking a level (story panel or
// garage) and a car, the donate panel, the statistics and their colours, and the reset.
#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "engine/io/RecordBridge.h"
#include "engine/io/RecordFile.h"
#include "engine/sound/SoundSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/profile/MapControl.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerController.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/SaveControl.h"
#include "game/scenes/LoaderControl.h"
#include "tests/game/scenes/FlowFixture.h"

namespace {

// Builds the level map or the player panel in code, sets the process-wide PlayerInfo fields and
// checks what the components make of them. MapControl turns the level flags into buttons and
// labels, a picked level into a story panel or the Garage scene, and a picked car into
// CURRENT_CAR; PlayerController turns the player state into label texts and colours. Saves go
// through a SaveControl to progress.dat, which the tests look for on disk. PlayerInfo is static,
// so a test puts the fields it depends on in place before the frame or call it checks.
class MapTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        std::string err;
        thud = zw::Assets::load<zw::SoundClip>("sounds/thud", err);
        ASSERT_TRUE(thud) << err;
    }

    // Loading at start is switched off so that a progress file can't replace the PlayerInfo values
    // a test has set. The file name has to stay "progress", because progressSaved() looks for
    // progress.dat.
    zw::SceneObject& saver() {
        zw::SceneObject& o = world.create("SaveController");
        auto& s = o.add<SaveControl>();
        s.FileName = "progress";
        s.LoadDataWhenStart = false;
        return o;
    }

    // Wires a MapControl by hand to its save object, loader, panels, buttons and labels. It runs
    // no frame, so a caller can still change a button before the map starts.
    MapControl& map() {
        zw::SceneObject& o = world.create("Map");
        auto& m = o.add<MapControl>();
        m.SaveController = &saver();
        zw::SceneObject& loader = world.create("LoaderController");
        loader.add<LoaderControl>();
        m.LoaderController = &loader;
        zw::Ref<zw::SceneObject>* stories[] = {&m.PanelStory_1, &m.PanelStory_2, &m.PanelStory_3, &m.PanelStory_4,
                                               &m.PanelStory_5};
        for (int i = 0; i < 5; ++i) {
            zw::SceneObject& p = world.create("PanelStory_" + std::to_string(i + 1));
            auto& voice = p.add<zw::SoundSource>();
            voice.clip = thud;
            voice.loop = true;
            voice.playOnCreate = true;
            p.setActive(false);
            *stories[i] = &p;
        }
        m.PanelDonate = &world.create("PanelDonate");
        m.PanelDonate->setActive(false);
        zw::Ref<zw::Button>* buttons[] = {&m.Level_1_button, &m.Level_2_button, &m.Level_3_button,
                                          &m.Level_4_button, &m.Level_5_button};
        zw::Ref<zw::SceneObject>* labels[] = {&m.label_Level_1, &m.label_Level_2, &m.label_Level_3,
                                              &m.label_Level_4, &m.label_Level_5};
        for (int i = 0; i < 5; ++i) {
            *buttons[i] = &world.create("Level_" + std::to_string(i + 1)).add<zw::Button>();
            *labels[i] = &world.create("label_" + std::to_string(i + 1));
        }
        return m;
    }

    std::vector<bool> storiesShown(const MapControl& m) const {
        return {m.PanelStory_1->activeSelf(), m.PanelStory_2->activeSelf(), m.PanelStory_3->activeSelf(),
                m.PanelStory_4->activeSelf(), m.PanelStory_5->activeSelf()};
    }

    // Tells only that the file exists, not what it holds or which call wrote it. A test that saves
    // more than once has to delete the file in between.
    bool progressSaved() const { return zw::fileExists(file("progress.dat")); }

    zw::Asset<zw::SoundClip> thud;
};

TEST_F(MapTest, OnlyUnlockedLevelsCanBePickedAndTheMapSaves) {
    // The Default player opens level 1 alone, so with level 3 unlocked by hand there are closed
    // levels on both sides of an open one.
    Player(PlayerType::Default).SetDataToPlayerInfo();
    PlayerInfo::LEVEL_3_AVAILABLE = true;
    MapControl& m = map();
    m.Level_1_button->interactable = false; // level 1 is the scene's business
    frames(1);
    EXPECT_FALSE(m.Level_1_button->interactable);
    EXPECT_FALSE(m.Level_2_button->interactable);
    EXPECT_TRUE(m.Level_3_button->interactable);
    EXPECT_FALSE(m.Level_4_button->interactable);
    EXPECT_FALSE(m.label_Level_2->activeSelf());
    EXPECT_TRUE(m.label_Level_3->activeSelf());
    EXPECT_FALSE(m.label_Level_5->activeSelf());
    EXPECT_TRUE(progressSaved());
}

// The map saves when it starts; it must not write over the progress file before the save
// component has read it, whichever of the two the scene lists first.
TEST_F(MapTest, TheMapsFirstSaveKeepsTheProgressTheFileHeld) {
    Player saved(PlayerType::Default);
    saved.MONEY = 4321;
    saved.RACES_COUNT = 3;
    std::string error;
    ASSERT_TRUE(zw::RecordFile::write(file("progress.dat"), zw::toRecord("Player", saved), &error)) << error;
    // A value unlike the file's: a map that saved before the load would write 1 over 4321, and
    // both money checks below would fail.
    PlayerInfo::MONEY = 1;
    zw::SceneObject& mapObject = world.create("Map");
    auto& m = mapObject.add<MapControl>();
    zw::SceneObject& save = saver(); // listed after the map
    save.get<SaveControl>()->LoadDataWhenStart = true;
    m.SaveController = &save;
    frames(1);
    EXPECT_EQ(PlayerInfo::MONEY, 4321);
    // Wiped so that the second 4321 can come only from the file.
    PlayerInfo::MONEY = 0;
    save.get<SaveControl>()->LoadPlayer();
    EXPECT_EQ(PlayerInfo::MONEY, 4321) << "the file still holds the progress";
    EXPECT_EQ(PlayerInfo::RACES_COUNT, 3);
}

TEST_F(MapTest, ALevelNeverRacedShowsItsStoryEveryTimeOtherwiseTheGarageLoads) {
    // Scenes 4, 7 and 8 go with stories 1, 4 and 5, the scene number less 3. A story shows only
    // while the last progress of that same level is exactly 0; 0.001 already leads to the garage.
    // Scene 2 has no story and goes straight there.
    const struct {
        std::int32_t scene;
        float* progress;
        float value;
        int story; // 1-5, or 0 for the garage
    } cases[] = {
        {4, &PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL1, 0, 1},
        {7, &PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL4, 0, 4},
        {8, &PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL5, 0, 5},
        {4, &PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL1, 0.001f, 0},
        {8, &PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL5, 1, 0},
        {5, &PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL1, 0, 0}, // another level's progress does not count
        {2, &PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " at " << c.value);
        std::string err;
        // Starts each case from Zero. Without this, the check for Garage could pass on the scene
        // an earlier case had left behind.
        ASSERT_TRUE(scenes.loadNow(world, "Zero", &err)) << err;
        Player(PlayerType::Default).SetDataToPlayerInfo();
        PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL2 = 0.5f;
        *c.progress = c.value;
        MapControl& m = map();
        frames(1);
        std::vector<bool> expected(5, false);
        if (c.story) expected[static_cast<std::size_t>(c.story - 1)] = true;
        // Picks twice, because a story must come back while the progress is still 0; having been
        // shown once changes nothing.
        for (int pick = 0; pick < 2; ++pick) {
            m.SetActiveLevel(c.scene);
            EXPECT_EQ(PlayerInfo::ACTIVE_LEVEL_SCENENUMBER, c.scene);
            EXPECT_EQ(storiesShown(m), expected);
            frames(1);
            if (c.story) {
                EXPECT_EQ(scenes.activeName(), "Zero");
                // Closed by its own button; the next pick must show it again.
                for (auto* p : {&m.PanelStory_1, &m.PanelStory_2, &m.PanelStory_3, &m.PanelStory_4, &m.PanelStory_5})
                    (*p)->setActive(false);
            } else {
                EXPECT_EQ(scenes.activeName(), "Garage");
                break;
            }
        }
    }
}

// A pick takes an unlocked car and changes no lock: a locked car stays locked and unpicked,
// an earned Truck stays earned.
TEST_F(MapTest, PickingACarTakesOnlyAnUnlockedOneAndChangesNoLock) {
    // The current car starts as the 4X4, so a refused pick is seen as the 4X4 staying. Ids 0, 1
    // and 4 stand for A-Class, Muscle and Truck; 7 and -1 name no car and must be refused.
    const struct {
        const char* name;
        std::int32_t id;
        bool muscleUnlocked, truckUnlocked;
        CarType current;
    } cases[] = {
        {"locked Muscle", 1, false, false, CarType::Car4X4},
        {"unlocked Muscle", 1, true, false, CarType::CarMuscle},
        {"locked Truck", 4, false, false, CarType::Car4X4},
        {"earned Truck", 4, false, true, CarType::CarTruck},
        {"A-Class with the Truck earned", 0, false, true, CarType::CarAclass},
        {"no such car", 7, false, true, CarType::Car4X4},
        {"no such car either", -1, false, false, CarType::Car4X4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        ASSERT_TRUE(scenes.loadNow(world, "Zero", &err)) << err;
        // Deletes the save of the previous case, which would otherwise satisfy the check at the
        // end of this one.
        std::filesystem::remove(file("progress.dat"));
        Player(PlayerType::Default).SetDataToPlayerInfo();
        PlayerInfo::CURRENT_CAR = CarType::Car4X4;
        PlayerInfo::CAR_4X4_ISAVAILABLE = true;
        PlayerInfo::CAR_MUSCLE_ISAVAILABLE = c.muscleUnlocked;
        PlayerInfo::CAR_TRUCK_ISAVAILABLE = c.truckUnlocked;
        MapControl& m = map();
        // No frame has run since map(), so the file found below was written by this call and not
        // by the save the map makes when it starts.
        m.SetCurrentCar(c.id);
        EXPECT_EQ(PlayerInfo::CURRENT_CAR, c.current);
        EXPECT_EQ(PlayerInfo::CAR_MUSCLE_ISAVAILABLE, c.muscleUnlocked);
        EXPECT_EQ(PlayerInfo::CAR_TRUCK_ISAVAILABLE, c.truckUnlocked);
        EXPECT_TRUE(PlayerInfo::CAR_4X4_ISAVAILABLE);
        EXPECT_TRUE(progressSaved()) << "saved in every case";
    }
}

TEST_F(MapTest, DonateStopsTheStoryVoicesOfPanelsTwoToFive) {
    MapControl& m = map();
    for (auto* p : {&m.PanelStory_1, &m.PanelStory_2, &m.PanelStory_3, &m.PanelStory_4, &m.PanelStory_5})
        (*p)->setActive(true);
    frames(1);
    m.ShowDonate();
    EXPECT_TRUE(m.PanelDonate->activeSelf());
    // Story 1 serves as the control: its voice still plays, so the silence of the others is not
    // for want of having started.
    EXPECT_TRUE(m.PanelStory_1->get<zw::SoundSource>()->playing());
    for (auto* p : {&m.PanelStory_2, &m.PanelStory_3, &m.PanelStory_4, &m.PanelStory_5})
        EXPECT_FALSE((*p)->get<zw::SoundSource>()->playing()) << (*p)->name();
}

class PlayerPanelTest : public MapTest {
protected:
    // Adds the component while its object is inactive, which puts off its waking until the
    // references, colours and flag are in place. Activating the object at the end wakes it, so
    // callers get a panel already set up.
    PlayerController& panel() {
        zw::SceneObject& o = world.create("PlayerPanel");
        // The scene's colours and flag, before the object wakes: the colours are replaced.
        o.setActive(false);
        auto& p = o.add<PlayerController>();
        p.Color_StatusAvailable = p.Color_StatusClosed = p.Color_StatusInFullVersion = zw::Color{0, 0, 1, 1};
        p.MobileControl = false;
        p.SaveController = &saver();
        p.PlayerInfoPanel = &world.create("Info");
        p.PlayerResetPanel = &world.create("Reset");
        zw::Ref<zw::TextLabel>* labels[] = {&p.Zmoney,        &p.ZmoneyEarned,  &p.ZmoneySpent,   &p.RacesPlayed,
                                            &p.Zombies,       &p.Homers,        &p.WoodenBoxes,   &p.ArmyBoxes,
                                            &p.MetalBoxes,    &p.LevelStatus_1, &p.LevelStatus_2, &p.LevelStatus_3,
                                            &p.LevelStatus_4, &p.LevelStatus_5, &p.Car_Muscle,    &p.Car_4X4,
                                            &p.Car_Miniwan,   &p.Car_Truck};
        for (auto* l : labels) *l = &world.create("Label").add<zw::TextLabel>();
        // The opposite of the component's own flag: a later false proves that waking the panel
        // copied it over.
        PlayerInfo::MOBILE_CONTROL = true;
        o.setActive(true);
        return p;
    }
};

TEST_F(PlayerPanelTest, ColoursAndFlagAreSetWhenThePanelIsCreated) {
    PlayerController& p = panel();
    EXPECT_EQ(p.Color_StatusAvailable, (zw::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(p.Color_StatusClosed, (zw::Color{0.5f, 0, 0, 1}));
    EXPECT_EQ(p.Color_StatusInFullVersion, (zw::Color{0.3f, 0.3f, 0.3f, 1}));
    EXPECT_FALSE(PlayerInfo::MOBILE_CONTROL);
}

TEST_F(PlayerPanelTest, LevelProgressIsRoundedHalfToEvenWithItsStatusColour) {
    PlayerController& p = panel();
    // The progress times 100 is rounded and the colour goes with the rounded number: 0.004 gives
    // 0.4, so 0 and closed; 0.996 gives 99.6, so 100 and the full-version colour. 0.125 and 0.375
    // are exact in a float and make true ties, 12.5 going to 12 and 37.5 to 38.
    const struct {
        float progress;
        const char* text;
        zw::Color color;
    } cases[] = {
        {0, "0 %", PlayerController::kClosed},
        {0.004f, "0 %", PlayerController::kClosed},
        {0.125f, "12 %", PlayerController::kAvailable}, // 12.5 goes to the even 12
        {0.375f, "38 %", PlayerController::kAvailable},
        {0.99f, "99 %", PlayerController::kAvailable},
        {0.996f, "100 %", PlayerController::kInFullVersion},
        {1, "100 %", PlayerController::kInFullVersion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL3 = c.progress;
        frames(1);
        EXPECT_EQ(p.LevelStatus_3->text, c.text);
        EXPECT_EQ(p.LevelStatus_3->color, c.color);
    }
    PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL5 = 1;
    frames(1);
    EXPECT_EQ(p.LevelStatus_5->text, "coming soon");
    EXPECT_EQ(p.LevelStatus_5->color, PlayerController::kInFullVersion);
}

TEST_F(PlayerPanelTest, StatisticsFollowThePlayerStateEveryFrame) {
    PlayerController& p = panel();
    PlayerInfo::MONEY = 1234;
    PlayerInfo::RESULTS_ARMYNBOXES = 7;
    PlayerInfo::RESULTS_HOMERS = 3;
    PlayerInfo::CAR_4X4_ISAVAILABLE = true;
    PlayerInfo::CAR_MINIVAN_ISAVAILABLE = false;
    PlayerInfo::CAR_TRUCK_ISAVAILABLE = true;
    frames(1);
    EXPECT_EQ(p.Zmoney->text, "1234");
    EXPECT_EQ(p.ArmyBoxes->text, "7");
    EXPECT_EQ(p.Homers->text, "3");
    EXPECT_EQ(p.Car_4X4->text, "available");
    EXPECT_EQ(p.Car_4X4->color, PlayerController::kAvailable);
    EXPECT_EQ(p.Car_Miniwan->text, "closed");
    EXPECT_EQ(p.Car_Miniwan->color, PlayerController::kClosed);
    // The Truck is unlocked above, yet its label does not say "available".
    EXPECT_EQ(p.Car_Truck->text, "coming soon");
    // Changes the state without any call to the panel, so the new text must come from the frame
    // itself.
    PlayerInfo::MONEY = 99;
    frames(1);
    EXPECT_EQ(p.Zmoney->text, "99");
}

TEST_F(PlayerPanelTest, ResetGivesANewPlayerSavesAndClosesTheQuestion) {
    PlayerController& p = panel();
    PlayerInfo::MONEY = 777777;
    PlayerInfo::RACES_COUNT = 12;
    PlayerInfo::RESULTS_ZOMBIES = 40;
    PlayerInfo::CAR_MUSCLE_ISAVAILABLE = true;
    PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL2 = 0.5f;
    p.ShowPlayerResetMessage();
    p.ResetPlayerInfo();
    EXPECT_FALSE(p.PlayerResetPanel->activeSelf());
    EXPECT_TRUE(progressSaved());
    frames(1);
    // 500 is the money of the Default profile. PlayerInfo itself begins the process with 1000, so
    // a reset does not go back to that.
    EXPECT_EQ(p.Zmoney->text, "500");
    for (auto* l : {&p.ZmoneyEarned, &p.ZmoneySpent, &p.RacesPlayed, &p.Zombies, &p.Homers, &p.WoodenBoxes,
                    &p.ArmyBoxes, &p.MetalBoxes})
        EXPECT_EQ((*l)->text, "0");
    // The Default profile locks these three. Truck is left out because its label reads "coming
    // soon" even when unlocked, and level 5 is missing below for the same text.
    for (auto* l : {&p.Car_Muscle, &p.Car_4X4, &p.Car_Miniwan}) EXPECT_EQ((*l)->text, "closed");
    for (auto* l : {&p.LevelStatus_1, &p.LevelStatus_2, &p.LevelStatus_3, &p.LevelStatus_4})
        EXPECT_EQ((*l)->text, "0 %");
}

TEST_F(PlayerPanelTest, PanelOperationsWithoutTheirPanelDoNothing) {
    PlayerController& p = panel();
    p.PlayerInfoPanel = nullptr;
    p.PlayerResetPanel = nullptr;
    p.ShowPlayerInfo();
    p.HidePlayerInfo();
    p.ShowPlayerResetMessage();
    p.ResetPlayerInfo(); // still resets and saves
    // Read from PlayerInfo straight after the call: the reset has to reach the state even when
    // there is no panel to close.
    EXPECT_EQ(PlayerInfo::MONEY, 500);
    EXPECT_TRUE(progressSaved());
}

} // namespace
