// The car's upgrades on a small car built in code (UpgradeCarFixture): the saved levels applied
// when a spawned copy starts, before the car simulation takes its running values; raising a
// level and writing the car's levels into PlayerInfo; the part families a level shows; and the
// designer data faults that must not crash the garage.
#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "UpgradeCarFixture.h"
#include "engine/core/Log.h"
#include "game/garage/CarUpgradeRules.h"
#include "game/profile/PlayerInfo.h"

namespace garage_test {
namespace {

// One kind of upgrade, as the tests drive and read it.
struct Kind {
    const char* name;    // PlayerInfo field name between the car prefix and "LEVEL"
    const char* family;  // part family, or nullptr for transmission and cooling
    std::int32_t CarUpgradeControl::*level;
    std::vector<float> CarUpgradeControl::*values; // the deciding list
    void (CarUpgradeControl::*upgrade)();
    std::function<float(const CarPhysicsControl&)> parameter;
};

const std::vector<Kind>& kinds() {
    using U = CarUpgradeControl;
    static const std::vector<Kind> k = {
        {"MOTOR", "Engine", &U::LevelMotor, &U::MotorTorques, &U::UpgradeMotor,
         [](const CarPhysicsControl& s) { return s.motorTorque; }},
        {"TRANSMISSION", nullptr, &U::LevelTransmission, &U::MaxVelocities, &U::UpgradeTransmission,
         [](const CarPhysicsControl& s) { return s.maxVelocity; }},
        {"COOLING", nullptr, &U::levelCooling, &U::TimesBeforeBurnout, &U::UpgradeCooling,
         [](const CarPhysicsControl& s) { return s.maxTimeBeforeBurnout; }},
        {"ARMOR", "Armor", &U::levelArmor, &U::MaxHPs, &U::UpgradeArmor,
         [](const CarPhysicsControl& s) { return s.maxHp; }},
        {"WEAPON", "Weapon", &U::levelWeapons, &U::VelocityDrops, &U::UpgradeWeapons,
         [](const CarPhysicsControl& s) { return s.velocityDrop; }},
        {"UNDERCARRIAGE", "Wheels", &U::levelUndercarriage, &U::SidewaysFrictions, &U::UpgradeUndercarriage,
         [](const CarPhysicsControl& s) { return s.wheelColliders[0]->sidewaysFriction.stiffness; }},
        {"NO2", "NO2", &U::levelNO2, &U::NO2times, &U::UpgradeNO2,
         [](const CarPhysicsControl& s) { return s.NO2TimeMax; }},
        {"AERODYNAMICS", "Spoiler", &U::levelAerodynamics, &U::FloatingForces, &U::UpgradeAerodynamics,
         [](const CarPhysicsControl& s) { return s.floatingForce; }},
    };
    return k;
}

const Family& familyNamed(const std::string& name) {
    for (const Family& f : kFamilies)
        if (name == f.name) return f;
    throw std::runtime_error("no family " + name);
}

// Saved levels of the Muscle, the fixture car, in the order the car applies them.
void saveMuscleLevels(std::int32_t motor, std::int32_t transmission, std::int32_t cooling, std::int32_t armor,
                      std::int32_t weapon, std::int32_t undercarriage, std::int32_t no2, std::int32_t aero) {
    PlayerInfo::CAR_MUSCLE_MOTORLEVEL = motor;
    PlayerInfo::CAR_MUSCLE_TRANSMISSIONLEVEL = transmission;
    PlayerInfo::CAR_MUSCLE_COOLINGLEVEL = cooling;
    PlayerInfo::CAR_MUSCLE_ARMORLEVEL = armor;
    PlayerInfo::CAR_MUSCLE_WEAPONLEVEL = weapon;
    PlayerInfo::CAR_MUSCLE_UNDERCARRIAGELEVEL = undercarriage;
    PlayerInfo::CAR_MUSCLE_NO2LEVEL = no2;
    PlayerInfo::CAR_MUSCLE_AERODYNAMICSLEVEL = aero;
}

// The PlayerInfo lines that differ between two dumps, as they read afterwards.
std::vector<std::string> changedLines(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (i >= before.size() || before[i] != after[i]) out.push_back(after[i]);
    return out;
}

class CarUpgrades : public UpgradeTest {};

// ---- applying the saved levels ------------------------------------------------------------

TEST_F(CarUpgrades, SavedLevelsSetTheLevelsTheCarParametersAndTheParts) {
    saveMuscleLevels(3, 4, 2, 5, 1, 2, 2, 4);
    Car car = spawnAndStart();
    CarUpgradeControl& u = *car.up;
    EXPECT_EQ(u.carPhysicsControl.get(), car.sim);

    EXPECT_EQ(u.LevelMotor, 3);
    EXPECT_EQ(u.LevelTransmission, 4);
    EXPECT_EQ(u.levelCooling, 2);
    EXPECT_EQ(u.levelArmor, 5);
    EXPECT_EQ(u.levelWeapons, 1);
    EXPECT_EQ(u.levelUndercarriage, 2);
    EXPECT_EQ(u.levelNO2, 2);
    EXPECT_EQ(u.levelAerodynamics, 4);

    const CarPhysicsControl& s = *car.sim;
    EXPECT_FLOAT_EQ(s.motorTorque, 1300);
    EXPECT_FLOAT_EQ(s.maxVelocity, 28);
    EXPECT_FLOAT_EQ(s.maxTimeBeforeBurnout, 60);
    EXPECT_FLOAT_EQ(s.maxHp, 350);
    EXPECT_FLOAT_EQ(s.velocityDrop, 80);
    EXPECT_FLOAT_EQ(s.steeringAngle, 22);
    EXPECT_FLOAT_EQ(s.NO2TimeMax, 5);
    EXPECT_TRUE(s.NO2isEquipped);
    EXPECT_FLOAT_EQ(s.floatingForce, 130);
    // Every wheel: the stiffness and suspension of level 2; the rest of its curve as it was.
    for (zw::PhysicsWheel* w : car.wheels) {
        EXPECT_FLOAT_EQ(w->sidewaysFriction.stiffness, 1.2f);
        EXPECT_FLOAT_EQ(w->sidewaysFriction.extremumSlip, 0.21f);
        EXPECT_FLOAT_EQ(w->sidewaysFriction.extremumValue, 1.31f);
        EXPECT_FLOAT_EQ(w->sidewaysFriction.asymptoteSlip, 0.51f);
        EXPECT_FLOAT_EQ(w->sidewaysFriction.asymptoteValue, 0.81f);
        EXPECT_FLOAT_EQ(w->suspensionDistance, 0.24f);
        EXPECT_FLOAT_EQ(w->forwardFriction.stiffness, 1.0f); // the forward curve is not an upgrade
    }

    // Motor 3 → EngineToShow_2, armor 5, weapon 1, wheels 2, spoiler 4, NO2 equipment.
    EXPECT_EQ(shownList(u, familyNamed("Engine")), 2);
    EXPECT_EQ(shownList(u, familyNamed("Armor")), 5);
    EXPECT_EQ(shownList(u, familyNamed("Weapon")), 1);
    EXPECT_EQ(shownList(u, familyNamed("Wheels")), 2);
    EXPECT_EQ(shownList(u, familyNamed("Spoiler")), 4);
    EXPECT_EQ(shownList(u, familyNamed("NO2")), 1);
    EXPECT_TRUE(part(*car.root, "Decal").activeSelf()); // not in any list
    // The copy's parts were switched, not the template's.
    EXPECT_FALSE(part(*original, "Engine2").activeSelf());
    EXPECT_TRUE(part(*original, "Wheels0").activeSelf());
}

TEST_F(CarUpgrades, MotorLevelTwoShowsTheFirstEngineListAndThreeTheSecond) {
    for (auto [level, list] : {std::pair{2, 1}, std::pair{3, 2}}) {
        SCOPED_TRACE(level);
        saveMuscleLevels(level, 0, 0, 0, 0, 0, 0, 0);
        Car car = spawnAndStart();
        EXPECT_EQ(shownList(*car.up, familyNamed("Engine")), list);
    }
}

// A saved level that is negative or not less than its list's length is ignored for that kind:
// the designers' level stays, the car keeps its template parameter and the parts their state.
TEST_F(CarUpgrades, SavedLevelOutsideItsListLeavesThatKindAsTheTemplateHasIt) {
    buildTemplate();
    CarUpgradeControl& t = *originalUpgrades;
    t.LevelMotor = t.LevelTransmission = t.levelCooling = t.levelArmor = 1;
    t.levelWeapons = t.levelUndercarriage = t.levelNO2 = t.levelAerodynamics = 1;
    part(*original, "Engine3").setActive(true); // a template state no level would give
    const std::map<std::string, bool> templateParts = partStates(*original);

    struct Case {
        const char* what;
        std::function<std::int32_t(std::size_t length)> saved;
    };
    const std::vector<Case> cases = {
        {"equal to the length", [](std::size_t n) { return static_cast<std::int32_t>(n); }},
        {"past the length", [](std::size_t n) { return static_cast<std::int32_t>(n) + 5; }},
        {"-1", [](std::size_t) { return -1; }},
        {"INT_MIN", [](std::size_t) { return INT_MIN; }},
        {"INT_MAX", [](std::size_t) { return INT_MAX; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CarUpgradeControl& u0 = *originalUpgrades;
        saveMuscleLevels(c.saved(u0.MotorTorques.size()), c.saved(u0.MaxVelocities.size()),
                         c.saved(u0.TimesBeforeBurnout.size()), c.saved(u0.MaxHPs.size()),
                         c.saved(u0.VelocityDrops.size()), c.saved(u0.SidewaysFrictions.size()),
                         c.saved(u0.NO2times.size()), c.saved(u0.FloatingForces.size()));
        Car car = spawnAndStart();
        for (const Kind& k : kinds()) EXPECT_EQ(car.up->*k.level, 1) << k.name;
        const CarPhysicsControl& s = *car.sim;
        EXPECT_FLOAT_EQ(s.motorTorque, Stock::motorTorque);
        EXPECT_FLOAT_EQ(s.maxVelocity, Stock::maxVelocity);
        EXPECT_FLOAT_EQ(s.maxTimeBeforeBurnout, Stock::maxTimeBeforeBurnout);
        EXPECT_FLOAT_EQ(s.maxHp, Stock::maxHp);
        EXPECT_FLOAT_EQ(s.velocityDrop, Stock::velocityDrop);
        EXPECT_FLOAT_EQ(s.steeringAngle, Stock::steeringAngle);
        EXPECT_FLOAT_EQ(s.NO2TimeMax, Stock::NO2TimeMax);
        EXPECT_FALSE(s.NO2isEquipped);
        EXPECT_FLOAT_EQ(s.floatingForce, Stock::floatingForce);
        for (zw::PhysicsWheel* w : car.wheels) {
            EXPECT_FLOAT_EQ(w->sidewaysFriction.stiffness, Stock::stiffness);
            EXPECT_FLOAT_EQ(w->suspensionDistance, Stock::suspensionDistance);
        }
        EXPECT_EQ(partStates(*car.root), templateParts);
    }
}

TEST_F(CarUpgrades, OneBadSavedLevelDoesNotStopTheOthers) {
    saveMuscleLevels(11, 3, -2, 2, 7, 1, 1, 6); // motor, cooling, weapon and aerodynamics out of range
    Car car = spawnAndStart();
    EXPECT_EQ(car.up->LevelMotor, 0);
    EXPECT_FLOAT_EQ(car.sim->motorTorque, Stock::motorTorque);
    EXPECT_EQ(car.up->LevelTransmission, 3);
    EXPECT_FLOAT_EQ(car.sim->maxVelocity, 26);
    EXPECT_FLOAT_EQ(car.sim->maxTimeBeforeBurnout, Stock::maxTimeBeforeBurnout);
    EXPECT_FLOAT_EQ(car.sim->maxHp, 200);
    EXPECT_FLOAT_EQ(car.sim->velocityDrop, Stock::velocityDrop);
    EXPECT_FLOAT_EQ(car.sim->steeringAngle, 21);
    EXPECT_FLOAT_EQ(car.sim->NO2TimeMax, 3);
    EXPECT_FLOAT_EQ(car.sim->floatingForce, Stock::floatingForce);
}

TEST_F(CarUpgrades, UnknownCarTypeAppliesNothingAndSavesNothing) {
    for (std::int32_t type : {5, -1}) {
        SCOPED_TRACE(type);
        original = nullptr;
        buildTemplate(static_cast<CarType>(type));
        for (CarType c : {CarType::CarAclass, CarType::CarMuscle, CarType::Car4X4, CarType::CarMinivan,
                          CarType::CarTruck}) {
            SavedCarLevels s = *savedLevelsOf(c);
            for (std::int32_t* f : {s.motor, s.transmission, s.cooling, s.armor, s.weapon, s.undercarriage, s.no2,
                                    s.aerodynamics})
                *f = 2;
        }
        const std::vector<std::string> before = zwtest::dump(reflectPlayerInfo);
        Car car = spawnAndStart();
        for (const Kind& k : kinds()) EXPECT_EQ(car.up->*k.level, 0) << k.name;
        EXPECT_FLOAT_EQ(car.sim->motorTorque, Stock::motorTorque);
        EXPECT_FLOAT_EQ(car.sim->maxHp, Stock::maxHp);

        for (const Kind& k : kinds()) (car.up->*k.upgrade)();
        EXPECT_EQ(car.up->LevelMotor, 1); // the car itself still upgrades
        EXPECT_FLOAT_EQ(car.sim->motorTorque, 1100);
        EXPECT_EQ(zwtest::dump(reflectPlayerInfo), before);
    }
}

// ---- start order --------------------------------------------------------------------------

// The simulation is created first on the car, yet it must start second: its running values
// are copies of the maxima the upgrades write.
TEST_F(CarUpgrades, StartsBeforeTheCarSimulationSoTheCarBeginsWithItsUpgradedValues) {
    const zw::TypeInfo* upgrades = zw::TypeRegistry::global().find("CarUpgradeControl");
    const zw::TypeInfo* simulation = zw::TypeRegistry::global().find("CarPhysicsControl");
    ASSERT_NE(upgrades, nullptr);
    ASSERT_NE(simulation, nullptr);
    EXPECT_LT(upgrades->executionOrder, simulation->executionOrder);

    saveMuscleLevels(5, 2, 3, 4, 0, 0, 3, 0);
    Car car = spawn();
    ASSERT_EQ(car.root->components().front().get(), car.sim); // created first
    frames(1);
    EXPECT_FLOAT_EQ(car.sim->hp, 300);
    EXPECT_FLOAT_EQ(car.sim->timeBeforeBurnout, 70);
    EXPECT_FLOAT_EQ(car.sim->NO2Time, 8);
    EXPECT_FLOAT_EQ(car.sim->deltaTorque, 150);         // MotorTorques[5] / 10
    EXPECT_FLOAT_EQ(car.sim->speedForSlowMovement, 12); // MaxVelocities[2] × 0.5
    EXPECT_FLOAT_EQ(car.sim->getSavedMaxVelocity(), 24);
}

// ---- raising ------------------------------------------------------------------------------

TEST_F(CarUpgrades, EachRaiseAppliesTheNextLevelAndWritesOnlyThatFieldOfPlayerInfo) {
    // Different saved levels per kind, so a level written into another kind's field shows.
    saveMuscleLevels(1, 2, 3, 4, 0, 5, 1, 2);
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        Car car = spawnAndStart();
        const std::int32_t was = car.up->*k.level;
        const std::vector<std::string> before = zwtest::dump(reflectPlayerInfo);
        const std::map<std::string, bool> partsBefore = partStates(*car.root);
        (car.up->*k.upgrade)();
        const std::int32_t now = car.up->*k.level;
        EXPECT_EQ(now, was + 1);
        EXPECT_FLOAT_EQ(k.parameter(*car.sim), (car.up->*k.values)[static_cast<std::size_t>(now)]);
        EXPECT_EQ(changedLines(before, zwtest::dump(reflectPlayerInfo)),
                  std::vector<std::string>{"CAR_MUSCLE_" + std::string(k.name) + "LEVEL=" + std::to_string(now)});
        if (!k.family) {
            EXPECT_EQ(partStates(*car.root), partsBefore); // transmission, cooling: no parts
        }
        saveMuscleLevels(1, 2, 3, 4, 0, 5, 1, 2);
    }
    // PlayerInfo only: the progress file is the garage's to write.
    EXPECT_TRUE(folderContents().empty());
}

TEST_F(CarUpgrades, RaisesWriteTheLevelsOfTheirOwnCarType) {
    const std::vector<std::pair<CarType, std::string>> cars = {{CarType::CarAclass, "ACLASS"},
                                                               {CarType::CarMuscle, "MUSCLE"},
                                                               {CarType::Car4X4, "4X4"},
                                                               {CarType::CarMinivan, "MINIVAN"},
                                                               {CarType::CarTruck, "TRUCK"}};
    const int raises[] = {1, 2, 3, 4, 5, 6, 2, 3}; // per kind, in kinds() order
    for (const auto& [type, prefix] : cars) {
        SCOPED_TRACE(prefix);
        for (const auto& [other, unused] : cars) {
            SavedCarLevels s = *savedLevelsOf(other);
            int i = 0;
            for (std::int32_t* f : {s.motor, s.transmission, s.cooling, s.armor, s.weapon, s.undercarriage,
                                    s.no2, s.aerodynamics})
                *f = 100 + i++; // past every list: the car starts at its designer levels (0)
        }
        original = nullptr;
        buildTemplate(type);
        Car car = spawnAndStart();
        const std::vector<std::string> before = zwtest::dump(reflectPlayerInfo);
        for (std::size_t i = 0; i < kinds().size(); ++i)
            for (int n = 0; n < raises[i]; ++n) (car.up->*kinds()[i].upgrade)();
        std::vector<std::string> changed = changedLines(before, zwtest::dump(reflectPlayerInfo));
        std::set<std::string> expected;
        for (std::size_t i = 0; i < kinds().size(); ++i)
            expected.insert("CAR_" + prefix + "_" + kinds()[i].name + "LEVEL=" + std::to_string(raises[i]));
        EXPECT_EQ(std::set<std::string>(changed.begin(), changed.end()), expected);
        EXPECT_EQ(changed.size(), 8u);
    }
}

// levelIncrease through UpgradeMotor on a list of six entries (levels 0 to 5).
TEST_F(CarUpgrades, NextLevelStopsAtTheLastOrWrapsToZero) {
    buildTemplate();
    originalUpgrades->MotorTorques = {500, 600, 700, 800, 900, 1000};
    originalUpgrades->PricesMotor = {0, 10, 20, 30, 40, 50};
    struct Case {
        std::int32_t level;
        bool wrap;
        std::int32_t next;
        int engineList;
    };
    const Case cases[] = {{0, false, 1, 1}, {4, false, 5, 3}, {4, true, 5, 3}, {5, false, 5, 3},
                          {5, true, 0, -1}, {9, false, 5, 3}, {9, true, 0, -1}, {-1, false, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.wrap ? " wrapping" : ""));
        originalUpgrades->repeatLevelsAfterMaximal = c.wrap;
        Car car = spawnAndStart();
        car.up->LevelMotor = c.level;
        car.up->UpgradeMotor();
        EXPECT_EQ(car.up->LevelMotor, c.next);
        EXPECT_FLOAT_EQ(car.sim->motorTorque, originalUpgrades->MotorTorques[static_cast<std::size_t>(c.next)]);
        EXPECT_EQ(PlayerInfo::CAR_MUSCLE_MOTORLEVEL, c.next);
        EXPECT_EQ(shownList(*car.up, familyNamed("Engine")), c.engineList);
    }
}

// Raising each kind from level 0 through its last level and wrapping back to 0: at every level
// exactly the expected list of the family is on, and no other family changes.
TEST_F(CarUpgrades, EachFamilyShowsTheListOfItsLevel) {
    struct Case {
        const char* kind;
        std::vector<int> listByLevel; // from level 0 to the last, then the wrap to 0
    };
    const std::vector<Case> cases = {
        {"MOTOR", {-1, 1, 1, 2, 2, 3, 3, 4, 4, 5, -1, -1}}, // 11 entries: level 10 shows none
        {"ARMOR", {-1, 1, 2, 3, 4, 5, -1, -1}},
        {"WEAPON", {-1, 1, 2, 3, 4, 5, -1, -1}},
        {"UNDERCARRIAGE", {0, 1, 2, 3, 4, 5, -1, 0}}, // the stock wheels again after wrapping
        {"AERODYNAMICS", {-1, 1, 2, 3, 4, -1, -1}},
        {"NO2", {-1, 1, 1, 1, -1}},
    };
    buildTemplate();
    originalUpgrades->repeatLevelsAfterMaximal = true;
    saveMuscleLevels(0, 0, 0, 0, 0, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Kind& k = *std::find_if(kinds().begin(), kinds().end(), [&](const Kind& x) { return c.kind == std::string(x.name); });
        const Family& f = familyNamed(k.family);
        Car car = spawnAndStart();
        auto othersOf = [&](const std::map<std::string, bool>& all) {
            std::map<std::string, bool> rest;
            for (const auto& [name, on] : all)
                if (name.rfind(f.name, 0) != 0) rest[name] = on;
            return rest;
        };
        const std::map<std::string, bool> others = othersOf(partStates(*car.root));
        ASSERT_EQ(c.listByLevel.size(), (car.up->*k.values).size() + 1);
        for (std::size_t step = 0; step < c.listByLevel.size(); ++step) {
            const std::int32_t level = step < (car.up->*k.values).size() ? static_cast<std::int32_t>(step) : 0;
            SCOPED_TRACE(testing::Message() << "level " << level);
            EXPECT_EQ(car.up->*k.level, level);
            EXPECT_EQ(shownList(*car.up, f), c.listByLevel[step]);
            EXPECT_EQ(othersOf(partStates(*car.root)), others);
            (car.up->*k.upgrade)();
        }
    }
}

TEST_F(CarUpgrades, TransmissionAndCoolingSwitchNoParts) {
    saveMuscleLevels(4, 0, 0, 2, 3, 1, 1, 2);
    Car car = spawnAndStart();
    const std::map<std::string, bool> before = partStates(*car.root);
    for (int i = 0; i < 7; ++i) { // through every level and a wrap of each
        car.up->repeatLevelsAfterMaximal = i % 2 == 0;
        car.up->UpgradeTransmission();
        car.up->UpgradeCooling();
    }
    EXPECT_EQ(partStates(*car.root), before);
}

// ---- NO2 ----------------------------------------------------------------------------------

// With the simulation switched off its start cannot refill the tank, so what the upgrades do
// to the NO2 time shows alone.
TEST_F(CarUpgrades, ApplyingTheSavedNO2LevelKeepsTheTankButBuyingOneFillsIt) {
    saveMuscleLevels(0, 0, 0, 0, 0, 0, 2, 0);
    Car car = spawn();
    car.sim->setEnabled(false);
    car.sim->NO2Time = 1.25f;
    frames(1);
    EXPECT_FLOAT_EQ(car.sim->NO2TimeMax, 5);
    EXPECT_TRUE(car.sim->NO2isEquipped);
    EXPECT_FLOAT_EQ(car.sim->NO2Time, 1.25f);

    car.up->UpgradeNO2();
    EXPECT_EQ(car.up->levelNO2, 3);
    EXPECT_FLOAT_EQ(car.sim->NO2TimeMax, 8);
    EXPECT_FLOAT_EQ(car.sim->NO2Time, 8);

    // Wrapping to level 0 takes the NO2 off the car.
    car.up->repeatLevelsAfterMaximal = true;
    car.up->UpgradeNO2();
    EXPECT_EQ(car.up->levelNO2, 0);
    EXPECT_FALSE(car.sim->NO2isEquipped);
    EXPECT_FLOAT_EQ(car.sim->NO2Time, 0);
    EXPECT_EQ(shownList(*car.up, familyNamed("NO2")), -1);
}

TEST_F(CarUpgrades, SavedNO2LevelZeroLeavesTheCarWithoutNO2) {
    buildTemplate();
    originalSim->NO2isEquipped = true; // a template that says otherwise
    part(*original, "NO21").setActive(true);
    saveMuscleLevels(0, 0, 0, 0, 0, 0, 0, 0);
    Car car = spawnAndStart();
    EXPECT_FALSE(car.sim->NO2isEquipped);
    EXPECT_FLOAT_EQ(car.sim->NO2TimeMax, 0);
    EXPECT_EQ(shownList(*car.up, familyNamed("NO2")), -1);
}

// ---- designer data faults -----------------------------------------------------------------

TEST_F(CarUpgrades, AMissingWheelInTheSimulationsListIsSkipped) {
    buildTemplate();
    originalSim->wheelColliders.insert(originalSim->wheelColliders.begin() + 1, zw::Ref<zw::PhysicsWheel>{});
    saveMuscleLevels(0, 0, 0, 0, 0, 3, 0, 0);
    Car car = spawnAndStart();
    car.up->UpgradeUndercarriage();
    for (zw::PhysicsWheel* w : car.wheels) EXPECT_FLOAT_EQ(w->sidewaysFriction.stiffness, 1.4f);
}

// The undercarriage's companion lists should be as long as SidewaysFrictions; a short one must
// not be read past its end.
TEST_F(CarUpgrades, ShortUndercarriageListKeepsItsValueAndSaysSo) {
    buildTemplate();
    originalUpgrades->SteeringAngles = {20, 21, 22};
    originalUpgrades->SuspensionDistances = {0.2f, 0.22f};
    saveMuscleLevels(0, 0, 0, 0, 0, 5, 0, 0);
    Car car = spawnAndStart();
    EXPECT_EQ(car.up->levelUndercarriage, 5);
    EXPECT_FLOAT_EQ(car.wheels[0]->sidewaysFriction.stiffness, 1.5f);
    EXPECT_FLOAT_EQ(car.wheels[0]->suspensionDistance, Stock::suspensionDistance);
    EXPECT_FLOAT_EQ(car.sim->steeringAngle, Stock::steeringAngle);
    EXPECT_EQ(shownList(*car.up, familyNamed("Wheels")), 5);
    EXPECT_TRUE(zw::Log::contains("undercarriage level 5"));

    zw::Log::clear();
    car.up->repeatLevelsAfterMaximal = true;
    car.up->UpgradeUndercarriage(); // 6
    car.up->UpgradeUndercarriage(); // wraps to 0: every list has that entry
    EXPECT_EQ(car.up->levelUndercarriage, 0);
    EXPECT_FLOAT_EQ(car.sim->steeringAngle, 20);
    EXPECT_FLOAT_EQ(car.wheels[0]->suspensionDistance, 0.2f);
}

// A raise that would land outside its list (an empty list, or a level field far below 0)
// leaves the car and PlayerInfo alone instead of reading off the list.
TEST_F(CarUpgrades, RaiseWithNoEntryToApplyChangesNothing) {
    for (bool wrap : {false, true}) {
        SCOPED_TRACE(wrap);
        original = nullptr;
        buildTemplate();
        originalUpgrades->repeatLevelsAfterMaximal = wrap;
        originalUpgrades->MaxHPs.clear();
        originalUpgrades->PricesArmor.clear();
        saveMuscleLevels(0, 0, 0, 0, 0, 0, 0, 0);
        Car car = spawnAndStart();
        zw::Log::clear();
        const std::vector<std::string> before = zwtest::dump(reflectPlayerInfo);
        car.up->UpgradeArmor();
        EXPECT_EQ(car.up->levelArmor, 0);
        EXPECT_FLOAT_EQ(car.sim->maxHp, Stock::maxHp);
        EXPECT_EQ(zwtest::dump(reflectPlayerInfo), before);
        EXPECT_TRUE(zw::Log::contains("Armor level"));

        car.up->LevelMotor = -5; // a designer value no list has
        car.up->UpgradeMotor();
        EXPECT_EQ(car.up->LevelMotor, -5);
        EXPECT_FLOAT_EQ(car.sim->motorTorque, 1000); // level 0, applied at start
        EXPECT_EQ(zwtest::dump(reflectPlayerInfo), before);
    }
}

TEST_F(CarUpgrades, WithoutACarSimulationOnlyLevelsAndPartsChange) {
    zw::SceneObject& car = world.create("Bare");
    zw::SceneObject& engine = world.create("Engine1", &car);
    engine.setActive(false);
    auto& u = car.add<CarUpgradeControl>();
    u.carType = CarType::CarMuscle;
    u.MotorTorques = {100, 200, 300};
    u.PricesMotor = {0, 10, 20};
    u.EngineToShow_1 = {&engine};
    saveMuscleLevels(1, 0, 0, 0, 0, 0, 0, 0);
    frames(1);
    EXPECT_FALSE(u.carPhysicsControl);
    EXPECT_TRUE(zw::Log::contains("no CarPhysicsControl"));
    EXPECT_EQ(u.LevelMotor, 1);
    EXPECT_TRUE(engine.activeSelf());
    u.UpgradeMotor();
    EXPECT_EQ(u.LevelMotor, 2);
    EXPECT_EQ(PlayerInfo::CAR_MUSCLE_MOTORLEVEL, 2);
}

TEST_F(CarUpgrades, DestroyedPartsAreSkipped) {
    saveMuscleLevels(0, 0, 0, 0, 0, 0, 0, 0);
    Car car = spawnAndStart();
    world.destroy(part(*car.root, "Armor1"));
    frames(1);
    car.up->UpgradeArmor();
    EXPECT_TRUE(part(*car.root, "Armor1Trim").activeSelf());
    car.up->UpgradeArmor();
    EXPECT_EQ(shownList(*car.up, familyNamed("Armor")), 2);
}

// ---- reflection ---------------------------------------------------------------------------

class FieldNames final : public zw::Reflect {
public:
    std::vector<std::string> names;
    void visit(const char* n, bool&) override { names.emplace_back(n); }
    void visit(const char* n, std::int32_t&) override { names.emplace_back(n); }
    void visit(const char* n, float&) override { names.emplace_back(n); }
    void visit(const char* n, std::string&) override { names.emplace_back(n); }
    void visit(const char* n, zw::Vec2&) override { names.emplace_back(n); }
    void visit(const char* n, zw::Vec3&) override { names.emplace_back(n); }
    void visit(const char* n, zw::Color&) override { names.emplace_back(n); }
    void visitRef(const char* n, zw::RefBase&, const zw::RefType&) override { names.emplace_back(n); }
    void visitAsset(const char* n, zw::AssetHandle&, const char*) override { names.emplace_back(n); }
    void visitStruct(const char* n, const std::function<void(zw::Reflect&)>&) override { names.emplace_back(n); }
    void visitVector(const char* n, zw::VectorAccess&) override { names.emplace_back(n); }
};

// Scene files set these by name and spawned copies carry exactly these, so all 55 are listed.
TEST_F(CarUpgrades, ReflectsAllFiftyFiveFieldsInOrder) {
    CarUpgradeControl u;
    FieldNames names;
    u.reflect(names);
    std::vector<std::string> expected = {
        "carPhysicsControl", "carType", "repeatLevelsAfterMaximal",
        "LevelMotor", "MotorTorques", "PricesMotor",
        "LevelTransmission", "MaxVelocities", "PricesTransmission",
        "levelCooling", "TimesBeforeBurnout", "PricesCooling",
        "levelUndercarriage", "SidewaysFrictions", "SuspensionDistances", "SteeringAngles", "PricesUndercariage",
        "levelArmor", "MaxHPs", "PricesArmor",
        "levelWeapons", "VelocityDrops", "PricesWeapon",
        "levelAerodynamics", "FloatingForces", "PricesAerodynamics",
        "levelNO2", "NO2times", "PricesNO2"};
    for (const char* family : {"ArmorToShow_", "WeaponToShow_", "EngineToShow_"})
        for (int k = 1; k <= 5; ++k) expected.push_back(family + std::to_string(k));
    for (int k = 0; k <= 5; ++k) expected.push_back("WheelsToShow_" + std::to_string(k));
    for (int k = 1; k <= 4; ++k) expected.push_back("SpoilerToShow_" + std::to_string(k));
    expected.push_back("NO2ToShow");
    EXPECT_EQ(expected.size(), 55u);
    EXPECT_EQ(names.names, expected);
}

} // namespace
} // namespace garage_test
