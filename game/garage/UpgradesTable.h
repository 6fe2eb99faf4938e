// Fixed reference values of four upgrade kinds over levels 0 to 9, for each of the five cars,
// plus the rules that every car template's own upgrade lists must meet.
//
// The lists the game plays with live on each car template (values and prices per kind, indexed
// by level); nothing ties them to these tables.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/common/Enums.h"

class UpgradesTable {
public:
    UpgradesTable() = delete;

    // Each lookup: a car outside the five gives 0 at every level; a level outside the car's
    // table (negative, 10 and above, or 0 where the table starts at level 1) gives that table's
    // fallback value.
    static float Engine_Torque(Car car, std::int32_t level);
    static float Time_Before_Burnout(Car car, std::int32_t level);
    static float NO2_Max_Level(Car car, std::int32_t level);
    static float Transmission_MaxSpeed(Car car, std::int32_t level);
    // The same values as Transmission_MaxSpeed, for every car and level.
    static float Aerodynamics_Flying(Car car, std::int32_t level);
};

// ---- rules for a car template's upgrade lists ---------------------------------------------
//
// For one kind: entry k of the value list is the car's parameter at level k, so the last level
// is the length minus 1; entry k of the price list is the price of going from level k - 1 to k,
// so both lists have the same length and entry 0 is never charged. Prices are money held as
// floats and charged with the fraction dropped.

// A list that must be at least as long as the deciding value list (the undercarriage's
// suspension distances and steering angles beside its sideways frictions).
struct CompanionList {
    const char* name;
    const std::vector<float>* values;
};

// Every broken rule for one kind, one readable line each; empty when the lists are usable.
// Checks: the value list is not empty and its entries are finite; the price list has exactly
// as many entries; each price from entry 1 on is finite, not negative and within the int32
// range once its fraction is dropped; each companion list is long enough and finite.
std::vector<std::string> upgradeListProblems(UpgradeType kind, const std::vector<float>& values,
                                             const std::vector<float>& prices,
                                             const std::vector<CompanionList>& companions = {});

// A price as the money that buying it takes: the fraction dropped (toward zero). Prices beyond
// the int32 range saturate and NaN gives 0, so a bad designer value cannot wrap around.
std::int32_t upgradePriceToMoney(float price);

// "Motor", "Transmission", …: the kind's name for messages.
const char* upgradeTypeName(UpgradeType kind);
