// The result screen: the wait, the freeze, the booking of counts and money, the progress bar,
// the best counts, the tips panel and the guarded block.
#include <filesystem>
#include <fstream>
#include <limits>

#include <unistd.h>

#include "LevelFixture.h"

namespace race_test {
namespace {

using RaceResultsTest = LevelTest;

// Traced by hand: 10 zombies at 5 and 2 homers at 20 make 90, level 2 doubles that and the 4x4
// triples it to 540. The box prices are set though no box is broken, so a price added without its
// count would show. The two money totals start apart to be told apart: 1000 becomes 1540, 70
// becomes 610.
TEST_F(RaceResultsTest, BrokenRaceOnLevelTwoIn4X4PaysFiveHundredForty) {
    PlayerInfo::CURRENT_CAR = CarType::Car4X4;
    PlayerInfo::MONEY = 1000;
    PlayerInfo::MONEY_EARNED = 70;
    PlayerInfo::RACES_COUNT = 4;
    RaceControl& rc = level(2);
    rc.PriceZombies = 5;
    rc.PriceHomers = 20;
    rc.PriceWoodenBoxes = 7;
    rc.PriceArmyBoxes = 8;
    rc.PriceMetalBoxes = 9;
    // Gives the culling list an entry before the race runs; without one, finding it empty at the
    // end would prove little.
    rc.zombieObjetcs.emplace_back(&world.create("Z"));
    steps(1);
    ZombieControl::ZOMBIES_DOWN = 10;
    ZombieControl::HOMERS_DOWN = 2;
    breakDown(rc);
    untilResults(rc);
    EXPECT_EQ(rc.getMoneyEarned(), 540);
    EXPECT_EQ(PlayerInfo::MONEY, 1540);
    EXPECT_EQ(PlayerInfo::MONEY_EARNED, 610);
    EXPECT_EQ(PlayerInfo::RACES_COUNT, 5);
    EXPECT_EQ(rc.StatsMoneyEarned->text, "540");
    EXPECT_EQ(rc.StatsZombies->text, "10");
    EXPECT_EQ(rc.StatsHomers->text, "2");
    EXPECT_EQ(rc.StatsWoodenboxes->text, "0");
    EXPECT_EQ(rc.StatsLevelMultiplier->text, "X 2");
    EXPECT_EQ(rc.StatsCarLevelMultiplier->text, "X 3");
    EXPECT_EQ(rc.TextZombiePrice->text, "5");
    EXPECT_EQ(rc.TextMetalBoxesPrice->text, "9");
    EXPECT_EQ(rc.StatsRaceResult->text, "Car is broken");
    EXPECT_FALSE(rc.BtnNextLevel->object().activeSelf());
    EXPECT_TRUE(rc.BtnToGarage->object().activeSelf());
    // Frozen behind the screen, the race line gone, the culling lists emptied.
    EXPECT_FLOAT_EQ(world.time().scale, 0.0001f);
    EXPECT_TRUE(rc.RaceResultsPanel->activeSelf());
    EXPECT_FALSE(rc.RaceResultLabel->object().activeSelf());
    EXPECT_TRUE(rc.zombieObjetcs.empty());
    EXPECT_EQ(logLinesWith("Ошибка"), 0);
    // Shown once: later frames book nothing more.
    steps(50);
    EXPECT_EQ(PlayerInfo::MONEY, 1540);
    EXPECT_EQ(PlayerInfo::RACES_COUNT, 5);
}

// Three races run one after another in one world, each ended by the trigger that the first letter
// of its name picks. PlayerInfo is static and carries over between rounds, so the race count is
// compared with the value read at the top of the round.
TEST_F(RaceResultsTest, EveryEndingCountsOneRaceAndOnlyCompleteOffersTheNextLevel) {
    struct Case {
        const char* ending;
        bool nextLevel;
    } cases[] = {{"broken", false}, {"overheated", false}, {"complete", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        const std::int32_t races = PlayerInfo::RACES_COUNT;
        // The result screen of the round before left time running at 0.0001; at that rate the next
        // race's wait would hardly advance.
        world.time().scale = 1;
        RaceControl& rc = level();
        steps(1);
        setSpeed(rc, 0);
        if (c.ending[0] == 'b') sim(rc).hp = 0;
        if (c.ending[0] == 'o') sim(rc).timeBeforeBurnout = 0.001f;
        if (c.ending[0] == 'c') rc.percentCompleted = 100;
        untilResults(rc);
        steps(20);
        EXPECT_EQ(PlayerInfo::RACES_COUNT, races + 1);
        EXPECT_EQ(rc.BtnNextLevel->object().activeSelf(), c.nextLevel);
        EXPECT_EQ(rc.BtnToGarage->object().activeSelf(), !c.nextLevel);
        // The start mark is removed separately from the race controller, so that the next round's
        // level is built without leftovers of this one.
        world.destroyImmediate(*rc.StartPosition);
        world.destroyImmediate(rc.object());
    }
}

TEST_F(RaceResultsTest, TheFourSecondWaitPausesWhileTheCarIsFastAgain) {
    RaceControl& rc = level();
    rc.terrains.emplace_back(&world.create("Terrain"));
    steps(1);
    const std::size_t routines = world.routineCount();
    // The count is unsigned: with fewer than three routines the subtraction below would wrap round
    // to a huge number.
    ASSERT_GE(routines, 3u);
    const std::int32_t races = PlayerInfo::RACES_COUNT;
    breakDown(rc);
    steps(2);
    EXPECT_EQ(world.routineCount(), routines - 3) << "the culling stops at the first call";
    steps(98); // 2 s of waiting
    EXPECT_NEAR(rc.getTimerWaitBeforeResult_current(), 2.0f, 0.03f);
    setSpeed(rc, 8); // pushed along again
    steps(100);
    EXPECT_NEAR(rc.getTimerWaitBeforeResult_current(), 2.0f, 0.03f) << "paused while faster than 5";
    EXPECT_FALSE(rc.getResutlIsShown());
    EXPECT_EQ(PlayerInfo::RACES_COUNT, races) << "waiting changes nothing but the timer";
    EXPECT_FALSE(rc.terrains.empty());
    EXPECT_FLOAT_EQ(world.time().scale, 1);
    setSpeed(rc, 0);
    steps(96); // 3.9 s of slow frames in all
    EXPECT_FALSE(rc.getResutlIsShown()) << rc.getTimerWaitBeforeResult_current();
    steps(10); // by 4.1 s of slow frames
    EXPECT_TRUE(rc.getResutlIsShown()) << rc.getTimerWaitBeforeResult_current();
    EXPECT_EQ(PlayerInfo::RACES_COUNT, races + 1);
}

// The counts lie on both sides of the stored 5: 6 and 9 beat it, an equal 5 does not, nor do 4 and
// 0. Afterwards the bests read 6, 5, 5, 5 and 9, so a worse race leaves its best alone.
TEST_F(RaceResultsTest, ABestMarkLightsOnlyForACountAboveTheStoredBest) {
    struct Kind {
        std::int32_t* counter;
        std::int32_t* best;
        zw::Ref<zw::SceneObject> RaceControl::*mark;
    };
    const Kind kinds[] = {
        {&ZombieControl::ZOMBIES_DOWN, &PlayerInfo::RESULTS_ZOMBIES_BEST, &RaceControl::BestZombies},
        {&ZombieControl::HOMERS_DOWN, &PlayerInfo::RESULTS_HOMERS_BEST, &RaceControl::BestHomers},
        {&BoxControl::WOODEN_BOXES_DOWN, &PlayerInfo::RESULTS_WOODENBOXES_BEST, &RaceControl::BestWoodenboxes},
        {&BoxControl::ARMY_BOXES_DOWN, &PlayerInfo::RESULTS_ARMYBOXES_BEST, &RaceControl::BestArmyboxes},
        {&BoxControl::METAL_BOXES_DOWN, &PlayerInfo::RESULTS_METALBOXES_BEST, &RaceControl::BestMetalboxes},
    };
    // Per kind: this race's count against a stored best of 5.
    const std::int32_t counts[] = {6, 5, 4, 0, 9};
    for (const Kind& k : kinds) *k.best = 5;
    RaceControl& rc = level();
    // The marks start lit, so one that is dark at the end was put out by the result screen and not
    // merely left as it was.
    for (const Kind& k : kinds) (rc.*k.mark)->setActive(true);
    steps(1);
    for (int i = 0; i < 5; ++i) *kinds[i].counter = counts[i];
    breakDown(rc);
    untilResults(rc);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const bool better = counts[i] > 5;
        EXPECT_EQ((rc.*kinds[i].mark)->activeSelf(), better);
        EXPECT_EQ(*kinds[i].best, better ? counts[i] : 5);
    }
}

// The first case meets all three conditions; each of the others changes one of them, which is
// enough to keep the tips hidden. The tips have to be decided on the old stored value: the result
// screen also writes 40 / 100 = 0.4 over it, and read after that the first case would no longer
// pass for a first race.
TEST_F(RaceResultsTest, TipsOnlyAfterTheFirstOverheatedRaceOfLevelOne) {
    struct Case {
        std::int32_t scene;
        float lastProgress;
        bool overheat;
        bool tips;
    } cases[] = {{4, 0, true, true}, {4, 0.3f, true, false}, {5, 0, true, false}, {4, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " last " << c.lastProgress);
        world.time().scale = 1;
        // The same level 1 is built in each case, so in the third one the scene number alone keeps
        // the tips away.
        PlayerInfo::ACTIVE_LEVEL_SCENENUMBER = c.scene;
        PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL1 = c.lastProgress;
        RaceControl& rc = level(1);
        steps(1);
        setSpeed(rc, 0);
        if (c.overheat) sim(rc).timeBeforeBurnout = 0.001f;
        else sim(rc).hp = 0;
        rc.percentCompleted = 40;
        untilResults(rc);
        EXPECT_EQ(rc.TipsPanel->activeSelf(), c.tips);
        EXPECT_FLOAT_EQ(PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL1, 0.4f) << "this race's progress, for the next";
        world.destroyImmediate(*rc.StartPosition);
        world.destroyImmediate(rc.object());
    }
}

// A fraction f lands at 0.1 + f x 0.8 on the bar: 0.5 stays 0.5, a stored 0.25 goes to 0.3 and a
// stored 0 to 0.1. The old value has to be read for its marker before this race's 0.5 replaces it.
// Level 7 must neither show nor change the value of level 3.
TEST_F(RaceResultsTest, ProgressBarMarksThisRaceAndTheLastOneOnThisLevel) {
    struct Case {
        std::int32_t level;
        float last;      // stored fraction of the last race on the level
        float lastAt;    // where its marker goes (0 % is the start mark); < 0: hidden
        float storedNow; // the level's stored fraction afterwards
    } cases[] = {{3, 0.25f, 0.3f, 0.5f}, {3, 0, 0.1f, 0.5f}, {7, 0.25f, -1, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " last " << c.last);
        world.time().scale = 1;
        PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL3 = c.last;
        RaceControl& rc = level(c.level);
        steps(1);
        rc.percentCompleted = 50;
        breakDown(rc);
        untilResults(rc);
        // The bar runs from 0.1 (start mark) to 0.9 (finish mark).
        const auto* now = rc.CurrentRaceProgressLabel->get<zw::UiRect>();
        EXPECT_NEAR(now->anchorMin.x, 0.5f, 1e-5f);
        EXPECT_NEAR(now->anchorMax.x, 0.55f, 1e-5f);
        EXPECT_EQ(now->anchorMin.y, 0.3f) << "its height stays";
        EXPECT_EQ(now->anchorMax.y, 0.7f);
        const auto* last = rc.LastRaceProgressLabel->get<zw::UiRect>();
        EXPECT_EQ(rc.LastRaceProgressLabel->activeSelf(), c.lastAt >= 0);
        if (c.lastAt >= 0) {
            EXPECT_NEAR(last->anchorMin.x, c.lastAt, 1e-5f);
            EXPECT_NEAR(last->anchorMax.x, c.lastAt + 0.05f, 1e-5f);
        }
        EXPECT_FLOAT_EQ(PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL3, c.storedNow);
        world.destroyImmediate(*rc.StartPosition);
        world.destroyImmediate(rc.object());
    }
}

// Taking one label away fixes the point of failure, and the checks follow the order of the block:
// zombies are shown and booked (1 + 4 = 5), wooden boxes are shown, then the army label stops the
// rest, including the booking of the wooden boxes and the pay for 4 zombies at 10. The best counts
// lie outside the block and still move from 0 to 4.
TEST_F(RaceResultsTest, AMissingLabelStopsTheGuardedBlockWithOneLineAndKeepsWhatWasDone) {
    PlayerInfo::MONEY = 100;
    // Starting at 1 tells a total that was added to from one that was overwritten, and an
    // untouched one from one set to 0.
    PlayerInfo::RESULTS_ZOMBIES = 1;
    PlayerInfo::RESULTS_WOODENBOXES = 1;
    PlayerInfo::RESULTS_ARMYNBOXES = 1;
    PlayerInfo::RESULTS_ZOMBIES_BEST = 0;
    RaceControl& rc = level();
    rc.PriceZombies = 10;
    rc.StatsArmyboxes = nullptr;
    steps(1);
    ZombieControl::ZOMBIES_DOWN = 4;
    BoxControl::WOODEN_BOXES_DOWN = 2;
    BoxControl::ARMY_BOXES_DOWN = 3;
    breakDown(rc);
    untilResults(rc);
    EXPECT_EQ(logLinesWith("Ошибка в процессе вывода результатов гонки."), 1);
    EXPECT_EQ(rc.StatsZombies->text, "4");
    EXPECT_EQ(PlayerInfo::RESULTS_ZOMBIES, 5) << "booked before the failure";
    EXPECT_EQ(rc.StatsWoodenboxes->text, "2") << "shown before the failure";
    EXPECT_EQ(PlayerInfo::RESULTS_WOODENBOXES, 1) << "the rest of the block is skipped";
    EXPECT_EQ(PlayerInfo::RESULTS_ARMYNBOXES, 1);
    EXPECT_EQ(rc.getMoneyEarned(), 0);
    EXPECT_EQ(PlayerInfo::MONEY, 100);
    EXPECT_EQ(PlayerInfo::RESULTS_ZOMBIES_BEST, 4) << "the best counts still follow";
    EXPECT_TRUE(rc.BestZombies->activeSelf());
}

// The race's pay comes to 1003 x kMax even before the multipliers, and MONEY has room for just 10
// more. Signed overflow is undefined in C++, so both sums have to be limited before they are
// stored as 32-bit values. MONEY_EARNED starts at 0 and lands exactly on kMax.
TEST_F(RaceResultsTest, MoneyBeyondTheIntRangeSaturatesInsteadOfWrapping) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    PlayerInfo::CURRENT_CAR = CarType::CarTruck;
    PlayerInfo::MONEY = kMax - 10;
    PlayerInfo::MONEY_EARNED = 0;
    RaceControl& rc = level(5);
    rc.PriceZombies = kMax;
    rc.PriceHomers = kMax;
    steps(1);
    ZombieControl::ZOMBIES_DOWN = 1000; // a busy race at absurd prices
    ZombieControl::HOMERS_DOWN = 3;
    breakDown(rc);
    untilResults(rc);
    EXPECT_EQ(rc.getMoneyEarned(), kMax);
    EXPECT_EQ(rc.StatsMoneyEarned->text, std::to_string(kMax));
    EXPECT_EQ(PlayerInfo::MONEY, kMax);
    EXPECT_EQ(PlayerInfo::MONEY_EARNED, kMax);
}

// The buttons are clicked from code, so the next-level button is tried too, although a broken race
// hides it.
TEST_F(RaceResultsTest, AButtonLeadingToAMissingSceneLogsOneLineAndTheResultScreenStays) {
    // A game folder whose build list plans the scenes but holds none of their files yet.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zedway-race-noscenes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "build.json")
        << R"({ "scenes": [], "planned": [{"name": "Garage", "number": 3}, {"name": "Level_2", "number": 5}] })";
    zw::SceneManager& bare = world.addSystem<zw::SceneManager>(dir.string());
    std::string error;
    ASSERT_TRUE(bare.loadBuildList(&error)) << error;
    // Without this the outcome of a load could depend on a background thread, and two frames might
    // not be enough for its log line.
    bare.setBlockingBackgroundLoads(true);
    RaceControl& rc = level(1);
    // Wired as the level scene wires them: the garage is build number 3, the next level 5.
    rc.BtnToGarage->addListener([&bare] { bare.loadInBackground(3); });
    rc.BtnNextLevel->addListener([&bare] { bare.loadInBackground(5); });
    steps(1);
    breakDown(rc);
    untilResults(rc);
    for (zw::Button* b : {rc.BtnToGarage.get(), rc.BtnNextLevel.get()}) {
        SCOPED_TRACE(b->object().name());
        // Cleared for each button, since the check below counts all lines in the log and not just
        // those about scenes.
        zw::Log::clear();
        b->click();
        steps(2);
        EXPECT_EQ(zw::Log::lines().size(), 1u) << "one line for the scene that is not there";
        EXPECT_TRUE(rc.RaceResultsPanel->activeSelf()) << "the level carries on behind its result screen";
        EXPECT_TRUE(rc.getResutlIsShown());
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace race_test
