// The process-wide player state, its snapshot, the starting profiles and the copies by name.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerInfo.h"
#include "tests/game/profile/StateTestSupport.h"

namespace {

using zwtest::dump;

const std::vector<std::string> kCars = {"ACLASS", "MUSCLE", "4X4", "MINIVAN", "TRUCK"};
const std::vector<std::string> kLevelKinds = {"MOTOR", "TRANSMISSION", "COOLING", "UNDERCARRIAGE",
                                              "ARMOR",  "WEAPON",       "NO2",     "AERODYNAMICS"};

void append(std::vector<std::string>& out, const std::vector<std::string>& more) {
    out.insert(out.end(), more.begin(), more.end());
}

std::vector<std::string> upgradeLevels(const std::string& value) {
    std::vector<std::string> out;
    for (const auto& car : kCars)
        for (const auto& kind : kLevelKinds) out.push_back("CAR_" + car + "_" + kind + "LEVEL=" + value);
    return out;
}

// The snapshot's 76 fields with a given money, level and car unlocks, everything else as in
// every starting profile.
std::vector<std::string> playerDump(const std::string& type, const std::string& money,
                                    const std::vector<bool>& levels, const std::vector<bool>& cars) {
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    std::vector<std::string> out = {"_playerType=" + type, "MONEY=" + money, "MONEY_EARNED=0", "MONEY_SPENT=0",
                                    "RACES_COUNT=0",       "CURRENT_CAR=0"};
    for (int i = 0; i < 5; ++i) out.push_back("LEVEL_" + std::to_string(i + 1) + "_AVAILABLE=" + b(levels[i]));
    out.push_back("ACTIVE_LEVEL_SCENENUMBER=4");
    append(out, upgradeLevels("0"));
    append(out, {"RESULTS_RACEPROGRESS=0", "RESULTS_RACEPROGRESS_LAST_LEVEL1=0", "RESULTS_RACEPROGRESS_LAST_LEVEL2=0",
                 "RESULTS_RACEPROGRESS_LAST_LEVEL3=0", "RESULTS_RACEPROGRESS_LAST_LEVEL4=0",
                 "RESULTS_RACEPROGRESS_LAST_LEVEL5=0",
                 // Zombies and homers alternate here, unlike PlayerInfo.
                 "RESULTS_ZOMBIES=0", "RESULTS_HOMERS=0", "RESULTS_ZOMBIES_BEST=0", "RESULTS_HOMERS_BEST=0",
                 "RESULTS_WOODENBOXES=0", "RESULTS_WOODENBOXES_BEST=0", "RESULTS_ARMYNBOXES=0",
                 "RESULTS_ARMYBOXES_BEST=0", "RESULTS_METALBOXES=0", "RESULTS_METALBOXES_BEST=0",
                 "RESULTS_HIGHESTSPEED=0", "RESULTS_HIGHESTSPEED_BEST=0", "RESULTS_MONEYEARNED=0"});
    for (int i = 0; i < 5; ++i) out.push_back("CAR_" + kCars[i] + "_ISAVAILABLE=" + b(cars[i]));
    return out;
}

class PlayerState : public zwtest::StateTest {};

// Runs against the values every field takes at process start (the guard restores them after
// each test, so this holds in any order).
TEST_F(PlayerState, PlayerInfoHasItsFieldsInOrderWithTheirInitialValues) {
    std::vector<std::string> expected = {
        "MONEY=1000", "MONEY_EARNED=0", "MONEY_SPENT=0", "RACES_COUNT=0", "DEVELOPER_MODE=false",
        "MOBILE_CONTROL=false", "CURRENT_CAR=0", "CAR_4X4=ref:null", "CAR_MUSCLE=ref:null",
        "CAR_ACLASS=ref:null", "CAR_MINIVAN=ref:null", "CAR_TRUCK=ref:null", "LEVEL_1_AVAILABLE=true",
        "LEVEL_2_AVAILABLE=true", "LEVEL_3_AVAILABLE=true", "LEVEL_4_AVAILABLE=true", "LEVEL_5_AVAILABLE=true",
        "ACTIVE_LEVEL_SCENENUMBER=4"};
    append(expected, upgradeLevels("0"));
    append(expected, {"RESULTS_RACEPROGRESS=0", "RESULTS_RACEPROGRESS_LAST_LEVEL1=0",
                      "RESULTS_RACEPROGRESS_LAST_LEVEL2=0", "RESULTS_RACEPROGRESS_LAST_LEVEL3=0",
                      "RESULTS_RACEPROGRESS_LAST_LEVEL4=0", "RESULTS_RACEPROGRESS_LAST_LEVEL5=0",
                      "RESULTS_ZOMBIES=0", "RESULTS_ZOMBIES_BEST=0", "RESULTS_HOMERS=0", "RESULTS_HOMERS_BEST=0",
                      "RESULTS_WOODENBOXES=0", "RESULTS_WOODENBOXES_BEST=0", "RESULTS_ARMYNBOXES=0",
                      "RESULTS_ARMYBOXES_BEST=0", "RESULTS_METALBOXES=0", "RESULTS_METALBOXES_BEST=0",
                      "RESULTS_HIGHESTSPEED=0", "RESULTS_HIGHESTSPEED_BEST=0", "RESULTS_MONEYEARNED=0",
                      "CAR_ACLASS_ISAVAILABLE=true", "CAR_MUSCLE_ISAVAILABLE=true", "CAR_4X4_ISAVAILABLE=true",
                      "CAR_MINIVAN_ISAVAILABLE=true", "CAR_TRUCK_ISAVAILABLE=true"});
    ASSERT_EQ(expected.size(), 82u);
    EXPECT_EQ(dump(reflectPlayerInfo), expected);
}

TEST_F(PlayerState, StartingProfilesTable) {
    const std::vector<bool> allCars(5, true);
    const std::vector<bool> aClassOnly = {true, false, false, false, false};
    struct Case {
        const char* what;
        Player player;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Player()", Player(), playerDump("0", "500", {true, false, false, false, false}, allCars)},
        {"Default", Player(PlayerType::Default),
         playerDump("0", "500", {true, false, false, false, false}, aClassOnly)},
        {"Developer", Player(PlayerType::Developer),
         playerDump("1", "999999999", {true, true, true, true, false}, allCars)},
        // An unknown type keeps every default and remembers the value it was given.
        {"type 7", Player(static_cast<PlayerType>(7)),
         playerDump("7", "500", {true, false, false, false, false}, allCars)},
        {"type -1", Player(static_cast<PlayerType>(-1)),
         playerDump("-1", "500", {true, false, false, false, false}, allCars)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player p = c.player;
        ASSERT_EQ(c.expected.size(), 76u);
        EXPECT_EQ(dump(p), c.expected);
    }
    EXPECT_EQ(Player(static_cast<PlayerType>(7)).playerType(), static_cast<PlayerType>(7));
}

TEST_F(PlayerState, OnlyTheDefaultProfileClearsDeveloperModeEvenWhenDropped) {
    struct Case {
        const char* what;
        void (*build)();
        bool developerModeAfter;
    };
    const Case cases[] = {
        {"Default", [] { (void)Player(PlayerType::Default); }, false},
        {"Developer", [] { (void)Player(PlayerType::Developer); }, true},
        {"Player()", [] { (void)Player(); }, true},
        {"type 2", [] { (void)Player(static_cast<PlayerType>(2)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerInfo::DEVELOPER_MODE = true;
        c.build();
        EXPECT_EQ(PlayerInfo::DEVELOPER_MODE, c.developerModeAfter);
    }
}

// Every shared field gets a value of its own, so a copy that swaps two fields (the zombie and
// homer results stand in a different order in the two classes), misses one or copies one by
// position shows up.
TEST_F(PlayerState, CopiesGoByNameOverAllSharedFieldsAndLeaveTheRestAlone) {
    zw::World world;
    zw::SceneObject& car = world.create("car template");
    PlayerInfo::CAR_4X4 = &car;
    PlayerInfo::CAR_TRUCK = &car;
    PlayerInfo::DEVELOPER_MODE = true;
    PlayerInfo::MOBILE_CONTROL = true;

    Player source;
    zwtest::fillDistinct([&](zw::Reflect& r) { source.reflect(r); }, 3);
    const PlayerType typeBefore = source.playerType();
    source.SetDataToPlayerInfo();

    // Each PlayerInfo field now holds the snapshot field of the same name.
    std::vector<std::string> infoDump = dump(reflectPlayerInfo);
    std::vector<std::string> sourceDump = dump(source);
    std::sort(sourceDump.begin(), sourceDump.end());
    int shared = 0;
    for (const std::string& line : infoDump) {
        const std::string name = line.substr(0, line.find('='));
        const bool templateRef = line.find("=ref:") != std::string::npos;
        if (name == "DEVELOPER_MODE" || name == "MOBILE_CONTROL" || templateRef) continue;
        ++shared;
        EXPECT_TRUE(std::binary_search(sourceDump.begin(), sourceDump.end(), line)) << line;
    }
    EXPECT_EQ(shared, 75); // every snapshot field but its type
    EXPECT_TRUE(PlayerInfo::DEVELOPER_MODE);
    EXPECT_TRUE(PlayerInfo::MOBILE_CONTROL);
    EXPECT_EQ(PlayerInfo::CAR_4X4.get(), &car);
    EXPECT_EQ(PlayerInfo::CAR_TRUCK.get(), &car);
    EXPECT_FALSE(PlayerInfo::CAR_ACLASS);

    // And back: a fresh snapshot of PlayerInfo equals the source, type aside.
    Player back(static_cast<PlayerType>(5));
    back.GetDataFromPlayerInfo();
    EXPECT_EQ(back.playerType(), static_cast<PlayerType>(5));
    std::vector<std::string> backDump = dump(back);
    std::vector<std::string> expected = dump(source);
    backDump.erase(backDump.begin());
    expected.erase(expected.begin());
    EXPECT_EQ(backDump, expected);
    EXPECT_EQ(typeBefore, source.playerType());

    // A round trip through a snapshot leaves PlayerInfo exactly as it was.
    const std::vector<std::string> before = dump(reflectPlayerInfo);
    Player trip;
    trip.GetDataFromPlayerInfo();
    zwtest::fillDistinct(reflectPlayerInfo, 8); // scrambles the data fields and both flags
    PlayerInfo::DEVELOPER_MODE = true; // as before the scramble: the copy must not touch them
    PlayerInfo::MOBILE_CONTROL = true;
    trip.SetDataToPlayerInfo();
    EXPECT_EQ(dump(reflectPlayerInfo), before);
}

TEST_F(PlayerState, CopiesPassValuesUncheckedAndNeverTouchTheType) {
    PlayerInfo::MONEY = -5;
    PlayerInfo::CURRENT_CAR = static_cast<CarType>(42);
    PlayerInfo::ACTIVE_LEVEL_SCENENUMBER = 99;
    PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL2 = 7.25f;
    Player p(PlayerType::Developer);
    p.GetDataFromPlayerInfo();
    EXPECT_EQ(p.playerType(), PlayerType::Developer);
    EXPECT_EQ(p.MONEY, -5);
    EXPECT_EQ(p.CURRENT_CAR, static_cast<CarType>(42));
    EXPECT_EQ(p.ACTIVE_LEVEL_SCENENUMBER, 99);
    EXPECT_EQ(p.RESULTS_RACEPROGRESS_LAST_LEVEL2, 7.25f);
}

} // namespace
