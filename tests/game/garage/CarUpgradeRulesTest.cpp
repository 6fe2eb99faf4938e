// The car-independent rules of upgrading: saved level fields per car, the next level, and the
// part families a level shows.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/garage/CarUpgradeRules.h"
#include "game/profile/PlayerInfo.h"
#include "tests/game/profile/StateTestSupport.h"

namespace {

// Checks the upgrade rules as plain functions, with no garage or car built. The saved-level test
// writes through the returned pointers and reads the result back as text, while the next-level and
// list tests compare whole tables of inputs with their results. The last test needs a World,
// because its part lists hold references to scene objects, and it runs its calls one after another
// on the same parts, so each call starts from the state the previous one left.
class CarUpgradeRules : public zwtest::StateTest {};

// Writes through every pointer and reads PlayerInfo back by name, so a field of the wrong car or
// of the wrong kind shows.
TEST_F(CarUpgradeRules, SavedLevelsPointAtTheCarsOwnFieldsInApplyingOrder) {
    const std::vector<std::pair<CarType, std::string>> cars = {{CarType::CarAclass, "ACLASS"},
                                                               {CarType::CarMuscle, "MUSCLE"},
                                                               {CarType::Car4X4, "4X4"},
                                                               {CarType::CarMinivan, "MINIVAN"},
                                                               {CarType::CarTruck, "TRUCK"}};
    // Follows the order of the SavedCarLevels fields below, so index i here, fields[i] and the
    // value 100 + i all mean the same kind.
    const std::vector<std::string> kinds = {"MOTOR", "TRANSMISSION", "COOLING", "ARMOR",
                                            "WEAPON", "UNDERCARRIAGE", "NO2", "AERODYNAMICS"};
    for (const auto& [type, prefix] : cars) {
        SCOPED_TRACE(prefix);
        std::optional<SavedCarLevels> saved = savedLevelsOf(type);
        ASSERT_TRUE(saved);
        std::int32_t* fields[] = {saved->motor,  saved->transmission,  saved->cooling, saved->armor,
                                  saved->weapon, saved->undercarriage, saved->no2,     saved->aerodynamics};
        zwtest::fillDistinct(reflectPlayerInfo, 0); // every level field differs from 100+
        for (int i = 0; i < 8; ++i) *fields[i] = 100 + i;
        std::vector<std::string> written;
        for (const std::string& line : zwtest::dump(reflectPlayerInfo)) {
            // Picks out the three-character values starting with "10", which covers the written
            // 100 to 107. The lines keep the dump's order, so the comparison below checks names,
            // values and order together.
            const std::string value = line.substr(line.find('=') + 1);
            if (value.size() == 3 && value[0] == '1' && value[1] == '0') written.push_back(line);
        }
        std::vector<std::string> expected;
        // PlayerInfo lists a car's fields as MOTOR, TRANSMISSION, COOLING, UNDERCARRIAGE, ARMOR,
        // WEAPON, NO2, AERODYNAMICS.
        for (int i : {0, 1, 2, 5, 3, 4, 6, 7})
            expected.push_back("CAR_" + prefix + "_" + kinds[static_cast<std::size_t>(i)] + "LEVEL=" +
                               std::to_string(100 + i));
        // Equality of the whole list also catches a pointer into another car: that car's field
        // would appear under the wrong prefix and the expected line would be missing.
        EXPECT_EQ(written, expected);
    }
    // Numbers that match none of the five cars must give an empty optional, not some default car's
    // fields.
    for (std::int32_t other : {5, -1, 99}) EXPECT_FALSE(savedLevelsOf(static_cast<CarType>(other))) << other;
}

// With n entries the last level is n - 1. Below it the level goes up by one; at or above it the
// result is n - 1, or 0 when wrapping. So 4 of 6 gives 5, and 9 of 6 gives 5 or 0. The largest
// int32 shows that the level is not raised before the comparison, which would overflow, and a
// negative level just goes up by one.
TEST_F(CarUpgradeRules, NextLevel) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t level;
        std::size_t entries;
        bool wrap;
        std::int32_t next;
    };
    const Case cases[] = {
        {0, 6, false, 1}, {4, 6, false, 5}, {4, 6, true, 5},   {5, 6, false, 5}, {5, 6, true, 0},
        {9, 6, false, 5}, {9, 6, true, 0},  {0, 1, false, 0},  {0, 1, true, 0},  {kMax, 6, false, 5},
        {kMax, 6, true, 0}, {-1, 6, false, 0}, {-3, 6, true, -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextUpgradeLevel(c.level, c.entries, c.wrap), c.next)
            << c.level << " of " << c.entries << (c.wrap ? " wrapping" : "");
}

// A result of -1 means that no list is shown. Engine lists cover two levels each, so levels 3 and
// 4 both give list 1, until level 9 gives list 4 alone. Wheels already have a list at level 0, and
// NO2 gives list 0 for all tested levels except 0.
TEST_F(CarUpgradeRules, WhichListALevelShows) {
    struct Family {
        const char* name;
        int (*listFor)(std::int32_t);
        std::vector<int> byLevel; // levels -1 .. 11
    };
    const Family families[] = {
        {"engine", engineListFor, {-1, -1, 0, 0, 1, 1, 2, 2, 3, 3, 4, -1, -1}},
        {"armor", armorListFor, {-1, -1, 0, 1, 2, 3, 4, -1, -1, -1, -1, -1, -1}},
        {"weapon", weaponListFor, {-1, -1, 0, 1, 2, 3, 4, -1, -1, -1, -1, -1, -1}},
        {"wheels", wheelsListFor, {-1, 0, 1, 2, 3, 4, 5, -1, -1, -1, -1, -1, -1}},
        {"spoiler", spoilerListFor, {-1, -1, 0, 1, 2, 3, -1, -1, -1, -1, -1, -1, -1}},
        {"NO2", no2ListFor, {0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        // The tables start at level -1, hence the shift by one: level 3 reads byLevel[4].
        for (std::int32_t level = -1; level <= 11; ++level)
            EXPECT_EQ(f.listFor(level), f.byLevel[static_cast<std::size_t>(level + 1)]) << "level " << level;
    }
}

TEST_F(CarUpgradeRules, ShowingAListSwitchesOffTheRestOfItsFamily) {
    zw::World world;
    auto part = [&](const char* name) { return zw::Ref<zw::SceneObject>(world.create(name)); };
    PartList first = {part("a1"), part("a2")}, second = {part("b1")}, third = {}, fourth = {part("d1")};
    zw::SceneObject& gone = world.create("gone");
    // The reference is stored while the object still lives, so the list ends up with an empty
    // entry that showOnlyPartList has to step over.
    second.push_back(zw::Ref<zw::SceneObject>(gone));
    world.destroy(gone);
    world.frame(1 / 60.f); // the destroy lands; its ref now reads empty

    // Gives one digit per living part in the order a1, a2, b1, d1. The destroyed entry adds no
    // digit, and the third list is left out because it is empty.
    auto states = [&] {
        std::string s;
        for (PartList* l : {&first, &second, &fourth})
            for (auto& p : *l)
                if (p) s += p->activeSelf() ? '1' : '0';
        return s;
    };
    showOnlyPartList({&first, &second, &third, &fourth}, 1);
    EXPECT_EQ(states(), "0010");
    showOnlyPartList({&first, &second, &third, &fourth}, 0);
    EXPECT_EQ(states(), "1100");
    showOnlyPartList({&first, &second, &third, &fourth}, 2); // an empty list: the family goes dark
    EXPECT_EQ(states(), "0000");
    showOnlyPartList({&first, &second, &third, &fourth}, 3);
    EXPECT_EQ(states(), "0001");
    // Index -1, which the list functions return for "no list", switches the whole family off.
    showOnlyPartList({&first, &second, &third, &fourth}, -1);
    EXPECT_EQ(states(), "0000");
}

} // namespace
