// The race controller: the car it spawns, the status machine, the unlocks, the menu, the
// counter and the homer sign, the fader and the NO2 button.
#include "LevelFixture.h"

namespace race_test {
namespace {

using RaceControlTest = LevelTest;

// The first five cases spawn a copy of a template and give its index plus one as the multiplier. 5
// and -1 stand for no car: nothing is spawned and the multiplier stays 0.
TEST_F(RaceControlTest, StartSpawnsTheChosenCarUnderTheStartWithItsNameAndMultiplier) {
    struct Case {
        std::int32_t car;
        int templateIndex; // -1: nothing spawned
        const char* name;
        std::int32_t multiplier;
    } cases[] = {{0, 0, "A-Class", 1}, {1, 1, "Muscle", 2}, {2, 2, "4X4", 3}, {3, 3, "Minivan", 4},
                 {4, 4, "Truck", 5},   {5, -1, "-", 0},       {-1, -1, "-", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        PlayerInfo::CURRENT_CAR = static_cast<CarType>(c.car);
        RaceControl& rc = level();
        rc.StartPosition->transform().setPosition({3, 0, 10});
        // A car already set in the scene: replaced when the choice is valid, kept otherwise. It
        // needs its own CarPhysicsControl because the flags are checked on whichever car is
        // current at the end.
        zw::SceneObject& sceneCar = world.create("SceneCar");
        sceneCar.add<CarPhysicsControl>();
        rc.currentCar = &sceneCar;
        // A marker: if it is still there after the first frame, the controller has not written a
        // name.
        rc.CarNameText->text = "-";
        steps(1);
        EXPECT_EQ(rc.CarNameText->text, c.name);
        EXPECT_EQ(rc.getCarLevelMultiplier(), c.multiplier);
        EXPECT_EQ(rc.LevelNameText->text, "Dead End");
        EXPECT_EQ(rc.getRaceStatus(), RaceStatus::Ongoing);
        ASSERT_TRUE(rc.currentCar);
        if (c.templateIndex < 0) {
            EXPECT_EQ(rc.currentCar.get(), &sceneCar) << "the scene's car stays";
        } else {
            EXPECT_EQ(rc.currentCar->name(), carTemplates[c.templateIndex]->name());
            EXPECT_EQ(rc.currentCar->transform().parent(), &rc.StartPosition->transform());
            // The start at (3, 0, 10) plus the template's local (0, 0.5, 0).
            EXPECT_EQ(rc.currentCar->transform().position(), (zw::Vec3{3, 0.5f, 10})) << "template's local placement";
        }
        const CarPhysicsControl& car = *rc.currentCar->get<CarPhysicsControl>();
        EXPECT_TRUE(car.canBeOverheated && car.canBeBroken && car.controlIsActive);
        // The spawned car is a child of the start and goes with it. Both objects must be gone
        // before the next case, or two controllers would run in the same world.
        world.destroyImmediate(*rc.StartPosition);
        world.destroyImmediate(rc.object());
    }
}

TEST_F(RaceControlTest, ALevelStartedWithoutTheGarageTakesTheStockCarFile) {
    PlayerInfo::CURRENT_CAR = CarType::CarTruck;
    // Takes away the sled the fixture stored, which leaves the controller without a template for
    // the chosen car.
    PlayerInfo::CAR_TRUCK = nullptr;
    RaceControl& rc = level();
    steps(1);
    ASSERT_TRUE(rc.currentCar);
    auto* upgrades = rc.currentCar->get<CarUpgradeControl>();
    ASSERT_NE(upgrades, nullptr);
    EXPECT_EQ(upgrades->carType, CarType::CarTruck);
    EXPECT_EQ(rc.CarNameText->text, "Truck");
    // The fixture cleared the log when it was built, so this counts the lines of this start alone.
    EXPECT_EQ(logLinesWith("RaceControl"), 1);
    EXPECT_FALSE(PlayerInfo::CAR_TRUCK) << "storing templates stays the garage's job";
    EXPECT_TRUE(sim(rc).controlIsActive);
}

// The big line appears as soon as the state is noticed, but the status changes only below a speed
// of 5: a broken car at 4.9 ends the race, one at 6 does not, nor does an overheated one at
// exactly 5. Completion starts at 99 percent and wins over both faults, and broken wins over
// overheated.
TEST_F(RaceControlTest, StatusTestsCompletionFirstThenBrokenThenOverheatedAndWaitsForTheCarToSlow) {
    struct Case {
        float percent;
        bool broken, overheated;
        float speed;
        const char* bigText; // "" when the big line stays off
        bool green;
        RaceStatus status;
        const char* resultText;
    } cases[] = {
        {50, false, false, 0, "", false, RaceStatus::Ongoing, ""},
        {50, true, false, 6, "CAR IS BROKEN", false, RaceStatus::Ongoing, ""},
        {50, true, false, 4.9f, "CAR IS BROKEN", false, RaceStatus::Broken, "Car is broken"},
        {50, true, true, 2, "CAR IS BROKEN", false, RaceStatus::Broken, "Car is broken"},
        {98.9f, false, true, 2, "ENGINE IS OVERHEATED", false, RaceStatus::Overheated, "Car is overheated"},
        {98.9f, false, true, 5, "ENGINE IS OVERHEATED", false, RaceStatus::Ongoing, ""},
        {99, true, true, 2, "LEVEL COMPLETE!", true, RaceStatus::Complete, "Level complete!"},
        {99, false, false, 7, "LEVEL COMPLETE!", true, RaceStatus::Ongoing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << "% broken " << c.broken << " overheated " << c.overheated
                                        << " speed " << c.speed);
        RaceControl& rc = level();
        // Emptied so that a race still going shows it has written no result.
        rc.StatsRaceResult->text = "";
        steps(1);
        if (c.broken) sim(rc).hp = 0;
        // Runs out within the next step of 0.02 s.
        if (c.overheated) sim(rc).timeBeforeBurnout = 0.001f;
        // The fixture has no RaceProgressControl, so the tests here set the percentage by hand.
        rc.percentCompleted = c.percent;
        setSpeed(rc, c.speed);
        steps(1); // the car notices its state
        // Set again because the step in between may have changed the speed, and the controller has
        // to read the one the case names.
        setSpeed(rc, c.speed);
        steps(1); // the controller reads it
        EXPECT_EQ(rc.getRaceStatus(), c.status);
        EXPECT_EQ(rc.RaceResultLabel->object().activeSelf(), *c.bigText != 0);
        if (*c.bigText) {
            EXPECT_EQ(rc.RaceResultLabel->text, c.bigText);
            EXPECT_EQ(rc.RaceResultLabel->color, c.green ? zw::Color::green() : zw::Color::red());
        }
        EXPECT_EQ(rc.StatsRaceResult->text, c.resultText);
        // Follows the percentage alone: at 99 percent and speed 7 the car is already told, though
        // the status is still Ongoing.
        EXPECT_EQ(sim(rc).LevelIsComplete, c.percent >= 99);
        EXPECT_EQ(rc.getTimerWaitBeforeResult_current() > 0, c.status != RaceStatus::Ongoing)
            << "the result screen's wait runs only once the race is over";
        world.destroyImmediate(*rc.StartPosition);
        world.destroyImmediate(rc.object());
    }
}

// A car thrown over the walls falls for ever at speed: far enough below the start it is out of
// the race as broken, stopped, and the result screen follows; above that it is still racing.
TEST_F(RaceControlTest, ACarFallenFarBelowTheStartIsBrokenAndTheRaceEnds) {
    struct Case {
        // Measured down from the start, which is at height 2, and not from zero; the two cases lie
        // one unit either side of the limit.
        float below;
        RaceStatus status;
    } cases[] = {{RaceControl::kFellOffDepth - 1, RaceStatus::Ongoing}, {RaceControl::kFellOffDepth + 1, RaceStatus::Broken}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.below);
        zw::Log::clear();
        RaceControl& rc = level();
        rc.StartPosition->transform().setPosition({0, 2, 0});
        steps(1);
        body(rc).useGravity = false; // hold it at the depth the case asks for
        rc.currentCar->transform().setPosition({0, 2 - c.below, 300});
        // At 40 the car is far too fast for the usual end below 5, and its hit points are
        // untouched, so a Broken status can come only from the depth.
        setSpeed(rc, -40);
        steps(3);
        EXPECT_EQ(rc.getRaceStatus(), c.status);
        // Three frames have run below the limit, yet the line is written once.
        EXPECT_EQ(logLinesWith("fell off the level"), c.status == RaceStatus::Broken ? 1 : 0);
        if (c.status == RaceStatus::Broken) {
            EXPECT_EQ(rc.StatsRaceResult->text, "Car is broken");
            // The controller has stopped the car itself; otherwise it would still move at about
            // 40.
            EXPECT_LT(body(rc).velocity().magnitude(), 5.0f);
            untilResults(rc);
        }
        world.destroyImmediate(*rc.StartPosition);
        world.destroyImmediate(rc.object());
    }
}

TEST_F(RaceControlTest, OpenMenuInterruptsTheRaceWhileTheCounterAndFaderKeepRunning) {
    RaceControl& rc = level();
    steps(1);
    // The menu opens before the car breaks, so the end of the race becomes due while the race is
    // interrupted.
    rc.ShowMenu();
    breakDown(rc);
    // Read before the 30 frames, to show that the fader went on clearing behind the menu.
    const float alpha = rc.Fader->get<zw::Image>()->color.a;
    ZombieControl::ZOMBIES_DOWN = 3;
    steps(30);
    EXPECT_EQ(rc.getRaceStatus(), RaceStatus::Interrupted);
    EXPECT_EQ(rc.getTimerWaitBeforeResult_current(), 0) << "the end is not detected meanwhile";
    EXPECT_FALSE(rc.RaceResultLabel->object().activeSelf());
    EXPECT_EQ(rc.ZombieCounter->text, "3");
    EXPECT_LT(rc.Fader->get<zw::Image>()->color.a, alpha);
    EXPECT_TRUE(rc.Fader->activeSelf());
    rc.HideMenu();
    // One frame is enough: the car noticed its state while the menu was open, and the controller
    // only has to read it.
    steps(1);
    EXPECT_EQ(rc.getRaceStatus(), RaceStatus::Broken);
}

TEST_F(RaceControlTest, MenuOperationsDoNothingWithoutAMenuPanel) {
    RaceControl& rc = level();
    rc.MenuPanel = nullptr;
    // The fixture leaves the tips off; they must be on for hiding them to show.
    rc.TipsPanel->setActive(true);
    steps(1);
    rc.ShowMenu();
    // Without a panel the menu must not count as open, since an open menu holds the race at
    // Interrupted. The last check confirms that the race goes on.
    EXPECT_FALSE(rc.getMenuIsShown());
    rc.HideTips();
    EXPECT_FALSE(rc.TipsPanel->activeSelf());
    rc.TipsPanel = nullptr;
    rc.HideTips(); // no panel: nothing to do, nothing breaks
    steps(1);
    EXPECT_EQ(rc.getRaceStatus(), RaceStatus::Ongoing);
}

// Levels are numbered from 1 and cars from 0: {3, 2} opens level 3, index 2 in its list, and the
// 4X4, also index 2. A level of 0 or 6 and a car of 5 or -1 open nothing, and one of the two may
// be valid while the other is not.
TEST_F(RaceControlTest, CompletingUnlocksTheNamedLevelAndCarOnly) {
    bool* levels[] = {&PlayerInfo::LEVEL_1_AVAILABLE, &PlayerInfo::LEVEL_2_AVAILABLE, &PlayerInfo::LEVEL_3_AVAILABLE,
                      &PlayerInfo::LEVEL_4_AVAILABLE, &PlayerInfo::LEVEL_5_AVAILABLE};
    bool* cars[] = {&PlayerInfo::CAR_ACLASS_ISAVAILABLE, &PlayerInfo::CAR_MUSCLE_ISAVAILABLE,
                    &PlayerInfo::CAR_4X4_ISAVAILABLE, &PlayerInfo::CAR_MINIVAN_ISAVAILABLE,
                    &PlayerInfo::CAR_TRUCK_ISAVAILABLE};
    struct Case {
        std::int32_t level, car;
        int levelOpened, carOpened; // index into the lists above, -1 for none
    } cases[] = {{1, 1, 0, 1}, {3, 2, 2, 2}, {5, 4, 4, 4}, {0, 0, -1, -1}, {6, 5, -1, -1}, {2, -1, 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " car " << c.car);
        // The flags are static, so the ones a previous case opened would still be set here. The
        // fixture's snapshot puts the player's state back after the test.
        for (bool* f : levels) *f = false;
        for (bool* f : cars) *f = false;
        RaceControl& rc = level();
        rc.LevelToUnlock = c.level;
        rc.CarToUnlock = c.car;
        steps(1);
        rc.percentCompleted = 99.5f;
        // Past 99 percent but above the speed of 5, so the race is not over yet and the unlocking
        // has to wait.
        setSpeed(rc, 8);
        steps(1);
        for (bool* f : levels) EXPECT_FALSE(*f) << "nothing while the car is fast";
        setSpeed(rc, 0);
        steps(1);
        ASSERT_EQ(rc.getRaceStatus(), RaceStatus::Complete);
        // Goes through both lists completely, so that a flag opened by mistake is found as well.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(*levels[i], i == c.levelOpened) << "level " << i + 1;
            EXPECT_EQ(*cars[i], i == c.carOpened) << "car " << i;
        }
        world.destroyImmediate(*rc.StartPosition);
        world.destroyImmediate(rc.object());
    }
}

// The result screen says what a completed race opened, and only what it opened for the first
// time: a level or car already unlocked is not news.
TEST_F(RaceControlTest, CompletingSaysWhatItUnlockedForTheFirstTime) {
    // Two pieces of news are joined by three spaces, the level first; a single one stands without
    // them.
    const struct {
        bool levelBefore, carBefore;
        const char* said;
    } cases[] = {{false, false, "Level 2 unlocked   Muscle unlocked"},
                 {true, false, "Muscle unlocked"},
                 {false, true, "Level 2 unlocked"},
                 {true, true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        PlayerInfo::LEVEL_2_AVAILABLE = c.levelBefore;
        PlayerInfo::CAR_MUSCLE_ISAVAILABLE = c.carBefore;
        RaceControl& rc = level();
        // level() leaves UnlockedText unset, so the label is made here. It does not hang under the
        // start or the controller and has to be destroyed separately at the end of the case.
        zw::SceneObject& label = world.create("UnlockedText");
        rc.UnlockedText = &label.add<zw::TextLabel>();
        // Old text in the label, so that the case without news proves it is emptied and not just
        // left alone.
        rc.UnlockedText->text = "left from the scene";
        rc.LevelToUnlock = 2;
        rc.CarToUnlock = 1;
        steps(1);
        rc.percentCompleted = 99.5f;
        setSpeed(rc, 0);
        steps(1);
        ASSERT_EQ(rc.getRaceStatus(), RaceStatus::Complete);
        EXPECT_EQ(rc.UnlockedText->text, c.said);
        EXPECT_EQ(rc.unlocked(), c.said);
        world.destroyImmediate(*rc.StartPosition);
        world.destroyImmediate(rc.object());
        world.destroyImmediate(label);
    }
}

TEST_F(RaceControlTest, BrokenRaceUnlocksNothing) {
    PlayerInfo::LEVEL_2_AVAILABLE = false;
    PlayerInfo::CAR_TRUCK_ISAVAILABLE = false;
    RaceControl& rc = level();
    // Both targets are valid and still locked, so only the way the race ended can keep them shut.
    rc.LevelToUnlock = 2;
    rc.CarToUnlock = 4;
    steps(1);
    breakDown(rc);
    untilResults(rc);
    EXPECT_FALSE(PlayerInfo::LEVEL_2_AVAILABLE);
    EXPECT_FALSE(PlayerInfo::CAR_TRUCK_ISAVAILABLE);
}

TEST_F(RaceControlTest, CounterShowsZombiesAndHomersAndHighlightsForHalfASecond) {
    RaceControl& rc = level();
    steps(1);
    EXPECT_EQ(rc.ZombieCounter->text, "0");
    EXPECT_FALSE(rc.getIsHighlightingZombiesDown());
    ZombieControl::ZOMBIES_DOWN = 2;
    ZombieControl::HOMERS_DOWN = 1;
    steps(1);
    // The counter shows the sum, 2 zombies and 1 homer.
    EXPECT_EQ(rc.ZombieCounter->text, "3");
    EXPECT_TRUE(rc.getIsHighlightingZombiesDown());
    steps(11); // the timer reaches 0.48 at twice the game rate: about half way to red and small
    const auto* rect = rc.ZombieCounter->get<zw::UiRect>();
    // Twelve frames of 0.02 s at double rate give 0.48. Green falls from 1 to 0.52 while red stays
    // at 1, the left anchor moves from 0.32 towards 0.39 to about 0.354, and the top one from 0.95
    // towards 0.84 to about 0.897.
    EXPECT_NEAR(rc.ZombieCounter->color.g, 1 - 0.48f, 1e-3f);
    EXPECT_EQ(rc.ZombieCounter->color.r, 1);
    EXPECT_NEAR(rect->anchorMin.x, 0.32f + 0.07f * 0.48f, 1e-3f);
    EXPECT_NEAR(rect->anchorMax.y, 0.95f - 0.11f * 0.48f, 1e-3f);
    // Now 26 frames, or 0.52 s of game time, have passed since the count changed, just over the
    // half second.
    steps(14);
    EXPECT_FALSE(rc.getIsHighlightingZombiesDown()) << "over after 0.5 s";
    const zw::Color kept = rc.ZombieCounter->color;
    steps(5);
    EXPECT_EQ(rc.ZombieCounter->color, kept) << "keeps its last colour";
}

TEST_F(RaceControlTest, HomersDownWhileTheSignShowsGiveOneMoreSignAfterIt) {
    RaceControl& rc = level();
    steps(1);
    auto signShowing = [&] { return rc.HomerText->object().activeSelf(); };
    ZombieControl::HOMERS_DOWN = 1;
    steps(1);
    ASSERT_TRUE(signShowing());
    steps(5); // 0.1 s later, a second homer; then a third
    ZombieControl::HOMERS_DOWN = 2;
    steps(5);
    ZombieControl::HOMERS_DOWN = 3;
    // Indices count the frames of the loop, and -1 means not seen yet. The sign has already been
    // up for 11 frames, 1 + 5 + 5, when the loop starts, which is why the length check below adds
    // 11 and one more to turn the index into a count.
    int endedAt = -1, restartedAt = -1, signs = 1;
    bool was = true;
    // 200 frames are 4 s, room for two signs of about 0.83 s each and for a third one to show up
    // if it were wrongly queued.
    for (int i = 0; i < 200; ++i) {
        steps(1);
        const bool now = signShowing();
        if (was && !now && endedAt < 0) endedAt = i;
        if (!was && now) {
            ++signs;
            if (restartedAt < 0) restartedAt = i;
        }
        was = now;
    }
    EXPECT_EQ(signs, 2) << "two homers during the first sign give a single further sign";
    EXPECT_EQ(restartedAt, endedAt + 1) << "it starts in the frame after the first ends";
    // The first sign lasted 1 / 1.2 s of game time.
    EXPECT_NEAR((endedAt + 11 + 1) * kStep, 1.0f / 1.2f, 2 * kStep);
}

TEST_F(RaceControlTest, FaderFadesInAndSwitchesOffOnceNearlyClear) {
    RaceControl& rc = level();
    steps(1);
    ASSERT_TRUE(rc.getFadeOut());
    float last = 1;
    int frames = 0;
    // The limit of 1000 frames, 20 s, keeps a fader that never clears from hanging the test; the
    // check after the loop then fails.
    while (rc.getFadeOut() && frames < 1000) {
        // Taken before the step, so after the loop it holds the alpha of the frame before the
        // switch-off. Still above 0.05 there, it shows the fader did not go off early.
        last = rc.Fader->get<zw::Image>()->color.a;
        steps(1);
        ++frames;
    }
    EXPECT_FALSE(rc.getFadeOut());
    EXPECT_FALSE(rc.Fader->activeSelf());
    EXPECT_LE(rc.Fader->get<zw::Image>()->color.a, 0.05f);
    EXPECT_GT(last, 0.05f);
    EXPECT_GT(frames * kStep, 5.0f) << "a slow fade with 2.5 s smoothing";
}

// Both are needed, the upgrade and some time left: level 0 with 5 s hides the button, and so does
// level 1 with nothing left.
TEST_F(RaceControlTest, NO2ButtonOnlyForACarWithNO2Left) {
    struct Case {
        std::int32_t level;
        float left;
        bool shown;
    } cases[] = {{0, 5, false}, {1, 0, false}, {1, 5, true}, {3, 0.1f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " left " << c.left);
        RaceControl& rc = level();
        // The car exists only after this first frame, so its upgrade level and remaining time can
        // be set only now; the next frame brings the button into line.
        steps(1);
        rc.currentCar->get<CarUpgradeControl>()->levelNO2 = c.level;
        sim(rc).NO2Time = c.left;
        steps(1);
        EXPECT_EQ(rc.BtnNO2->activeSelf(), c.shown);
        world.destroyImmediate(*rc.StartPosition);
        world.destroyImmediate(rc.object());
    }
}

} // namespace
} // namespace race_test
