// The fixed upgrade reference tables: every cell, every fallback, unknown cars; and the rules
// that a car template's own upgrade lists must meet.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/garage/UpgradesTable.h"

namespace {

using Lookup = float (*)(Car, std::int32_t);

// One car's expected values in a table. Levels from firstLevel to 9 are read from cells, and a
// level outside that range must give fallback.
struct Row {
    Car car;
    std::int32_t firstLevel; // 0 or 1
    std::array<float, 10> cells; // levels 0..9; for a table from level 1, cell 0 shows the fallback
    float fallback;
};

// Pairs a lookup function with the rows it must reproduce. The name only labels failure messages.
struct Table {
    const char* name;
    Lookup lookup;
    std::vector<Row> rows;
};

// Shared by the Transmission_MaxSpeed and Aerodynamics_Flying entries, so both lookups must return
// the same numbers; if one of them changes, it needs rows of its own. It must stay above kTables,
// which copies it during initialisation. The fallback need not equal the first cell: the truck
// gives 35 at level 0 but 50 at level 10.
const std::vector<Row> kTransmissionRows = {
    {Car::car_4x4, 1, {20, 25, 30, 35, 40, 45, 50, 55, 60, 70}, 20},
    {Car::car_Aclass, 0, {14, 17, 20, 23, 26, 29, 32, 35, 38, 45}, 10},
    {Car::car_Muscle, 0, {15, 20, 25, 30, 35, 40, 45, 50, 55, 65}, 25},
    {Car::car_Minivan, 1, {25, 30, 35, 40, 45, 50, 55, 60, 65, 80}, 25},
    {Car::car_Truck, 0, {35, 40, 45, 50, 55, 60, 65, 70, 75, 90}, 50},
};

// Each row carries its own car key, so the order of rows is free and differs between tables.
const std::vector<Table> kTables = {
    {"Engine_Torque",
     UpgradesTable::Engine_Torque,
     {
         {Car::car_4x4, 0, {150000, 200000, 250000, 300000, 350000, 400000, 450000, 500000, 550000, 650000}, 100000},
         {Car::car_Aclass, 1, {50000, 130000, 180000, 210000, 240000, 270000, 290000, 320000, 350000, 400000}, 50000},
         {Car::car_Muscle, 1,
          {100000, 150000, 200000, 250000, 300000, 350000, 400000, 450000, 5000000, 6000000}, 100000},
         {Car::car_Minivan, 1,
          {200000, 250000, 300000, 350000, 400000, 450000, 500000, 550000, 650000, 750000}, 200000},
         {Car::car_Truck, 0, {250000, 300000, 350000, 400000, 450000, 500000, 550000, 600000, 650000, 750000}, 210000},
     }},
    {"Time_Before_Burnout",
     UpgradesTable::Time_Before_Burnout,
     {
         {Car::car_4x4, 1, {50, 70, 90, 110, 130, 150, 170, 190, 210, 250}, 50},
         {Car::car_Aclass, 1, {45, 55, 65, 75, 85, 95, 105, 115, 125, 150}, 45},
         {Car::car_Muscle, 1, {80, 90, 100, 110, 120, 130, 140, 150, 180, 210}, 80},
         {Car::car_Minivan, 1, {130, 170, 200, 230, 260, 290, 320, 350, 380, 460}, 130},
         {Car::car_Truck, 1, {40, 60, 80, 100, 120, 140, 160, 180, 200, 220}, 40},
     }},
    {"NO2_Max_Level",
     UpgradesTable::NO2_Max_Level,
     {
         {Car::car_Aclass, 1, {3, 4, 5, 6, 7, 8, 9, 10, 11, 15}, 3},
         {Car::car_4x4, 1, {3, 5, 7, 9, 11, 13, 15, 17, 19, 25}, 3},
         {Car::car_Muscle, 1, {3, 5, 7, 9, 11, 13, 15, 17, 19, 25}, 3},
         {Car::car_Minivan, 1, {3, 5, 7, 9, 11, 13, 15, 17, 19, 25}, 3},
         {Car::car_Truck, 1, {3, 5, 7, 9, 11, 13, 15, 17, 19, 25}, 3},
     }},
    {"Transmission_MaxSpeed", UpgradesTable::Transmission_MaxSpeed, kTransmissionRows},
    {"Aerodynamics_Flying", UpgradesTable::Aerodynamics_Flying, kTransmissionRows},
};

// The ends of the integer range show whether a lookup rejects a level or car before using it in
// any index arithmetic.
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

TEST(UpgradesTable, EveryCellAndEveryFallback) {
    for (const Table& t : kTables) {
        // Stops the test if a car's row is dropped, since the loops below would otherwise just
        // check less and still pass.
        ASSERT_EQ(t.rows.size(), 5u);
        for (const Row& row : t.rows) {
            SCOPED_TRACE(std::string(t.name) + " car " + std::to_string(static_cast<int>(row.car)));
            for (std::int32_t level = 0; level <= 9; ++level) {
                // For the truck in Time_Before_Burnout, firstLevel is 1, so level 0 expects the
                // fallback 40 and level 1 expects cells[1], which is 60.
                const float expected = level < row.firstLevel ? row.fallback : row.cells[static_cast<std::size_t>(level)];
                // Exact comparison works here because the table values are whole numbers below
                // 16777216, which a float holds without rounding.
                EXPECT_EQ(t.lookup(row.car, level), expected) << "level " << level;
            }
            // A table from level 1 shows its fallback at level 0.
            if (row.firstLevel == 1) {
                // Checks the expected data itself, not the lookup: cell 0 of such a row is never
                // used as an expected value above.
                EXPECT_EQ(row.cells[0], row.fallback);
            }
            // Levels just outside the range on both sides, then far outside; 10 is the first one
            // past the last cell.
            for (std::int32_t level : {-1, -2, -100, 10, 11, 100, kIntMin, kIntMax})
                EXPECT_EQ(t.lookup(row.car, level), row.fallback) << "level " << level;
        }
    }
}

// An unknown car has no row to take a fallback from, so the result is 0 even at levels that are
// valid for the known cars.
TEST(UpgradesTable, AnUnknownCarGivesZeroAtEveryLevel) {
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.name);
        for (std::int32_t car : {5, 6, -1, 100, kIntMin, kIntMax})
            for (std::int32_t level : {kIntMin, -1, 0, 1, 5, 9, 10, kIntMax})
                EXPECT_EQ(t.lookup(static_cast<Car>(car), level), 0.0f) << "car " << car << " level " << level;
    }
}

TEST(UpgradesTable, TheCarKeyIsNotTheCarTypeOrder) {
    // car_4x4 is 0 here; in CarType, 0 is the A-Class.
    EXPECT_EQ(UpgradesTable::Engine_Torque(static_cast<Car>(0), 0), 150000.0f);
    // Car 1 is the A-Class, whose torque cells start at level 1, so level 0 gives its fallback of
    // 50000.
    EXPECT_EQ(UpgradesTable::Engine_Torque(static_cast<Car>(1), 0), 50000.0f);
    EXPECT_EQ(UpgradesTable::Engine_Torque(Car::car_Muscle, 8), 5000000.0f);
    // Past the last level the A-Class drops to its fallback of 10, below the 14 of level 0, so a
    // level that runs over does not keep the best value.
    EXPECT_LT(UpgradesTable::Transmission_MaxSpeed(Car::car_Aclass, 10),
              UpgradesTable::Transmission_MaxSpeed(Car::car_Aclass, 0));
}

// Conversion cuts toward zero, so -2.5 becomes -2 and not -3. Amounts outside the 32-bit range
// stop at its ends, and NAN becomes 0.
TEST(UpgradeLists, PricesBecomeMoneyWithTheFractionDropped) {
    struct Case {
        float price;
        std::int32_t money;
    };
    // 2147483520 is the largest float below 2^31, so it is the last value that converts without
    // being limited.
    const Case cases[] = {
        {1500.0f, 1500}, {99.9f, 99},     {0.99f, 0},          {-2.5f, -2},
        {3e9f, kIntMax}, {-3e9f, kIntMin}, {NAN, 0},           {INFINITY, kIntMax},
        {2147483520.0f, 2147483520},       {-2147483648.0f, kIntMin},
    };
    for (const Case& c : cases) EXPECT_EQ(upgradePriceToMoney(c.price), c.money) << c.price;
}

// The whole list of messages is compared, so an extra message fails a case just as a missing one
// does.
TEST(UpgradeLists, ProblemsNameEveryBrokenRule) {
    const std::vector<float> six = {0, 1, 2, 3, 4, 5};
    struct Case {
        const char* what;
        std::vector<float> values, prices;
        std::vector<float> companion;
        std::vector<std::string> expected;
    };
    // Entry numbers in the messages count from 0, so {0, -1} reports entry 1. The 3e9 price is
    // finite but above the largest 32-bit amount, 2147483647, which makes it a problem of its own
    // kind.
    const std::vector<Case> cases = {
        {"good lists", six, {0, 100, 200, 300, 400, 500}, six, {}},
        {"price entry 0 is never read", six, {NAN, 100, 200, 300, 400, 500}, six, {}},
        {"empty values", {}, {}, {}, {"Wheels: the value list is empty; a car needs its level 0"}},
        {"lengths differ", six, {0, 100}, six,
         {"Wheels: the price list has 2 entries, the value list 6; they must match"}},
        {"negative price", {0, 1}, {0, -1}, {0, 1}, {"Wheels: price entry 1 is negative"}},
        {"price beyond money", {0, 1}, {0, 3e9f}, {0, 1}, {"Wheels: price entry 1 is not an amount of money"}},
        {"value not a number", {0, NAN}, {0, 1}, {0, 1}, {"Wheels: value entry 1 is not a finite number"}},
        {"companion too short", six, {0, 1, 2, 3, 4, 5}, {0, 1},
         {"Wheels: SuspensionDistances has 2 entries, fewer than the 6 levels"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The companion list is passed with the name that its message must show, here
        // SuspensionDistances.
        EXPECT_EQ(upgradeListProblems(UpgradeType::Wheels, c.values, c.prices,
                                      {{"SuspensionDistances", &c.companion}}),
                  c.expected);
    }
}

} // namespace
