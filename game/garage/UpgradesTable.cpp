/*
 * Holds fixed per-car level tables and answers lookups in them without ever indexing out of
 * bounds: a bad car gives 0 and a bad level gives the table's fallback. Apart from the tables, it
 * checks the upgrade lists of a car template and turns float prices into whole money. The list
 * check gathers every problem as a line of text instead of stopping at the first, so one run shows
 * all that has to be corrected. Nothing here keeps state between calls.
 */
#include "game/garage/UpgradesTable.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// The last valid index of LevelTable::byLevel; the two must change together, because at() relies
// on this bound before indexing.
constexpr std::int32_t kLastLevel = 9;

// One car's table for one kind: levels firstLevel to 9. The level-0 slot of a table that
// starts at level 1 holds the fallback, which is what level 0 returns there anyway.
struct LevelTable {
    // Must not be negative: it is the only lower bound that at() checks before the level becomes
    // an unsigned index.
    std::int32_t firstLevel;
    std::array<float, 10> byLevel;
    float fallback;

    // With the 4x4's engine table, level 0 gives 150000 and level -1 or 10 gives the fallback
    // 100000. With the A-Class's, which starts at level 1, levels 0 and 10 both give 50000.
    float at(std::int32_t level) const {
        if (level < firstLevel || level > kLastLevel) return fallback;
        return byLevel[static_cast<std::size_t>(level)];
    }
};

// Indexed by Car: car_4x4, car_Aclass, car_Muscle, car_Minivan, car_Truck.
using CarTables = std::array<LevelTable, 5>;

// Rows are found by position alone, so reordering them or the Car values silently gives a car
// another car's numbers.
constexpr CarTables kEngineTorque{{
    {0, {150000, 200000, 250000, 300000, 350000, 400000, 450000, 500000, 550000, 650000}, 100000},
    {1, {50000, 130000, 180000, 210000, 240000, 270000, 290000, 320000, 350000, 400000}, 50000},
    // The Muscle's top two levels really are five and six million.
    {1, {100000, 150000, 200000, 250000, 300000, 350000, 400000, 450000, 5000000, 6000000}, 100000},
    {1, {200000, 250000, 300000, 350000, 400000, 450000, 500000, 550000, 650000, 750000}, 200000},
    {0, {250000, 300000, 350000, 400000, 450000, 500000, 550000, 600000, 650000, 750000}, 210000},
}};

constexpr CarTables kTimeBeforeBurnout{{
    {1, {50, 70, 90, 110, 130, 150, 170, 190, 210, 250}, 50},
    {1, {45, 55, 65, 75, 85, 95, 105, 115, 125, 150}, 45},
    {1, {80, 90, 100, 110, 120, 130, 140, 150, 180, 210}, 80},
    {1, {130, 170, 200, 230, 260, 290, 320, 350, 380, 460}, 130},
    {1, {40, 60, 80, 100, 120, 140, 160, 180, 200, 220}, 40},
}};

// One table stands in four rows below, so changing it changes NO2 for every car but the A-Class.
constexpr LevelTable kNO2Shared{1, {3, 5, 7, 9, 11, 13, 15, 17, 19, 25}, 3};
constexpr CarTables kNO2MaxLevel{{
    kNO2Shared,
    {1, {3, 4, 5, 6, 7, 8, 9, 10, 11, 15}, 3},
    kNO2Shared,
    kNO2Shared,
    kNO2Shared,
}};

// Tables that start at level 0 have a fallback apart from their first entry: the A-Class gives 14
// at level 0 but 10 at level -1 or 10.
constexpr CarTables kTransmissionMaxSpeed{{
    {1, {20, 25, 30, 35, 40, 45, 50, 55, 60, 70}, 20},
    {0, {14, 17, 20, 23, 26, 29, 32, 35, 38, 45}, 10},
    {0, {15, 20, 25, 30, 35, 40, 45, 50, 55, 65}, 25},
    {1, {25, 30, 35, 40, 45, 50, 55, 60, 65, 80}, 25},
    {0, {35, 40, 45, 50, 55, 60, 65, 70, 75, 90}, 50},
}};

// The car is compared as a signed number, so a negative value is caught before the cast to an
// unsigned index.
float lookup(const CarTables& tables, Car car, std::int32_t level) {
    const auto index = static_cast<std::int32_t>(car);
    if (index < 0 || index >= static_cast<std::int32_t>(tables.size())) return 0.0f;
    return tables[static_cast<std::size_t>(index)].at(level);
}

// The upper bound is 2^31 because a float holds it exactly, unlike the int32 maximum; the largest
// float below it is 2147483520, which still fits.
bool fitsMoney(float price) {
    // Dropping the fraction must land inside int32: (-2^31 - 1, 2^31) exclusive.
    return std::isfinite(price) && price > -2147483649.0f && price < 2147483648.0f;
}

} // namespace

float UpgradesTable::Engine_Torque(Car car, std::int32_t level) { return lookup(kEngineTorque, car, level); }
float UpgradesTable::Time_Before_Burnout(Car car, std::int32_t level) {
    return lookup(kTimeBeforeBurnout, car, level);
}
float UpgradesTable::NO2_Max_Level(Car car, std::int32_t level) { return lookup(kNO2MaxLevel, car, level); }
float UpgradesTable::Transmission_MaxSpeed(Car car, std::int32_t level) {
    return lookup(kTransmissionMaxSpeed, car, level);
}
// Reads the transmission table on purpose of the declared contract, so an edit there changes this
// result too.
float UpgradesTable::Aerodynamics_Flying(Car car, std::int32_t level) {
    return lookup(kTransmissionMaxSpeed, car, level);
}

const char* upgradeTypeName(UpgradeType kind) {
    // By the enumeration's value.
    static constexpr const char* names[] = {"Motor",  "Transmission", "Cooling", "Wheels",
                                            "Weapon", "Armor",        "Aerodynamics", "NO2"};
    const auto i = static_cast<std::int32_t>(kind);
    return i >= 0 && i < static_cast<std::int32_t>(std::size(names)) ? names[i] : "unknown kind";
}

// NaN is handled first because it fails both comparisons and would reach the cast, which is
// undefined for it. 199.9 becomes 199, -0.5 becomes 0 and 3e9 becomes 2147483647.
std::int32_t upgradePriceToMoney(float price) {
    if (std::isnan(price)) return 0;
    if (price >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (price <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(price); // truncates toward zero
}

std::vector<std::string> upgradeListProblems(UpgradeType kind, const std::vector<float>& values,
                                             const std::vector<float>& prices,
                                             const std::vector<CompanionList>& companions) {
    std::vector<std::string> problems;
    const std::string prefix = std::string(upgradeTypeName(kind)) + ": ";
    auto entry = [](std::size_t i) { return "entry " + std::to_string(i); };

    if (values.empty()) problems.push_back(prefix + "the value list is empty; a car needs its level 0");
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!std::isfinite(values[i])) problems.push_back(prefix + "value " + entry(i) + " is not a finite number");

    // A mismatch does not end the check; the price loop runs over the price list's own length, so
    // differing lengths are harmless to it.
    if (prices.size() != values.size())
        problems.push_back(prefix + "the price list has " + std::to_string(prices.size()) +
                           " entries, the value list " + std::to_string(values.size()) +
                           "; they must match");
    // Entry 0 is the car as delivered and is never charged.
    for (std::size_t i = 1; i < prices.size(); ++i) {
        // The order gives one message per price: NaN or an infinity is reported here only, while
        // -0.5 passes and is then reported as negative, though dropping its fraction would give 0.
        if (!fitsMoney(prices[i]))
            problems.push_back(prefix + "price " + entry(i) + " is not an amount of money");
        else if (prices[i] < 0.0f)
            problems.push_back(prefix + "price " + entry(i) + " is negative");
    }

    for (const CompanionList& c : companions) {
        // A null list counts as empty, so it is reported as too short whenever there is at least
        // one level.
        const std::size_t n = c.values ? c.values->size() : 0;
        // Only a shorter list is a problem; extra entries are allowed but must still be finite.
        if (n < values.size())
            problems.push_back(prefix + c.name + " has " + std::to_string(n) + " entries, fewer than the " +
                               std::to_string(values.size()) + " levels");
        if (c.values)
            for (std::size_t i = 0; i < c.values->size(); ++i)
                if (!std::isfinite((*c.values)[i]))
                    problems.push_back(prefix + c.name + " " + entry(i) + " is not a finite number");
    }
    return problems;
}
