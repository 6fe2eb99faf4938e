// CarUpgradeControl as scene files carry it: a small template file whose part lists are
// "@id/path" references, and the game's five car templates with their designer lists (once
// tools/garage/add_upgrades.py has put them there; set ZEDWAY_GARAGE_ASSETS_DIR to try a copy).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "UpgradeCarFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/garage/CarUpgradeRules.h"
#include "game/garage/UpgradesTable.h"
#include "game/profile/CarCatalogue.h"
#include "game/profile/PlayerInfo.h"
#include "engine/math/Mathf.h"
#include "game/vehicle/CarInputControl.h"

namespace garage_test {
namespace {

// The answer is false as soon as one part is missing or switched off, and false for an empty list,
// so an expected false proves at least one part off rather than all of them. Each part's own flag
// is read, whatever its parents' flags say.
bool activeIn(const CarUpgradeControl::Parts& list) {
    for (const auto& p : list)
        if (!p || !p->activeSelf()) return false;
    return !list.empty();
}

// ---- a template file ----------------------------------------------------------------------

class UpgradeTemplateFile : public UpgradeTest {
protected:
    // World belongs to the base fixture, so it is already built when this initialiser runs.
    // Template names asked of this manager resolve in the garage fixtures folder, not in the
    // game's assets.
    zw::SceneManager& fixtures = world.addSystem<zw::SceneManager>(std::string(ZEDWAY_FIXTURES_DIR) + "/garage");
};

// Follows one small car from template to spawned copy: the references must point into the copy,
// the saved levels must reach its physics, and the template must come out unchanged.
TEST_F(UpgradeTemplateFile, PartReferencesResolveToTheSpawnedCarsOwnObjects) {
    std::string error;
    zw::SceneObject* t = fixtures.templateRoot(world, "UpgradeCar", &error);
    ASSERT_NE(t, nullptr) << error;
    // The levels are saved before the spawn because the car takes them over when it starts, in the
    // single frame run below. They go into the minivan's fields because the fixture's carType is
    // CarMinivan.
    PlayerInfo::CAR_MINIVAN_MOTORLEVEL = 3;
    PlayerInfo::CAR_MINIVAN_UNDERCARRIAGELEVEL = 1;
    PlayerInfo::CAR_MINIVAN_ARMORLEVEL = 1;
    PlayerInfo::CAR_MINIVAN_NO2LEVEL = 0;
    zw::SceneObject& car = world.spawn(*t);
    frames(1);
    auto* u = car.get<CarUpgradeControl>();
    auto* sim = car.get<CarPhysicsControl>();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->carType, CarType::CarMinivan);
    EXPECT_TRUE(u->repeatLevelsAfterMaximal);
    // Two entries mean undercarriage levels 0 and 1, so the saved level 1 is already the last one.
    // That, together with repeatLevelsAfterMaximal, is what makes the upgrade at the end of this
    // test wrap to 0.
    EXPECT_EQ(u->PricesUndercariage, (std::vector<float>{0, 60}));
    ASSERT_EQ(u->WheelsToShow_1.size(), 2u);
    // Compares addresses, not names: the second entry must be the object under the spawned car
    // itself. A reference still aimed at the template would switch parts on the template and leave
    // this car's wheels as they were.
    EXPECT_EQ(u->WheelsToShow_1[1].get(), car.findChild("WheelMeshes/WheelMeshR/WheelSet1"));
    EXPECT_TRUE(u->ArmorToShow_2.empty());

    // These are the outcomes of armor level 1 and motor level 3. Level numbers and part list
    // numbers need not match: motor level 3 shows EngineToShow_2.
    EXPECT_EQ(sim->hp, 120);
    EXPECT_FLOAT_EQ(sim->motorTorque, 550);
    EXPECT_TRUE(activeIn(u->EngineToShow_2));
    EXPECT_FALSE(car.findChild("Parts/EngineParts/Engine1")->activeSelf());
    EXPECT_TRUE(activeIn(u->WheelsToShow_1));
    EXPECT_FALSE(car.findChild("WheelMeshes/WheelMeshL/WheelSet0")->activeSelf());
    EXPECT_TRUE(car.findChild("Parts/ArmorParts/Armor1")->activeSelf());
    // One undercarriage level changes several values, and they have to arrive on both physics
    // wheels, not just on the visible wheel sets.
    for (const char* w : {"Wheels/WheelL", "Wheels/WheelR"}) {
        const zw::PhysicsWheel* pw = car.findChild(w)->get<zw::PhysicsWheel>();
        EXPECT_FLOAT_EQ(pw->sidewaysFriction.stiffness, 1.25f);
        EXPECT_FLOAT_EQ(pw->sidewaysFriction.extremumValue, 1.3f);
        EXPECT_FLOAT_EQ(pw->suspensionDistance, 0.25f);
    }
    // The original stays as the file has it.
    EXPECT_FALSE(t->findChild("Parts/EngineParts/Engine2")->activeSelf());

    // Wrapping from the last level back to 0 shows the stock wheels again.
    u->UpgradeUndercarriage();
    // The wrapped level must show up in three places: the component, the visible parts and the
    // saved field, which the next spawned car would start from.
    EXPECT_EQ(u->levelUndercarriage, 0);
    EXPECT_TRUE(activeIn(u->WheelsToShow_0));
    EXPECT_EQ(PlayerInfo::CAR_MINIVAN_UNDERCARRIAGELEVEL, 0);
}

// ---- the game's car templates -------------------------------------------------------------

// The catalogue's rows name their own car's template and go round in the garage's order.
TEST_F(UpgradeTest, CatalogueRowsNameTheirOwnTemplatesAndScrollRound) {
    for (const CarInfo& car : carCatalogue()) {
        SCOPED_TRACE(car.name);
        std::string error;
        zw::SceneObject* t = scenes.templateRoot(world, car.stockTemplate, &error);
        ASSERT_NE(t, nullptr) << error;
        ASSERT_NE(t->get<CarUpgradeControl>(), nullptr);
        EXPECT_EQ(t->get<CarUpgradeControl>()->carType, car.type);
        // Address comparison again: carInfo has to return the catalogue's own row, not an equal
        // one. The next line steps right and back left, which on the row where the order wraps
        // also tests the wrap in both directions.
        EXPECT_EQ(carInfo(car.type), &car);
        EXPECT_EQ(&carAfter(carAfter(car, 1), -1), &car);
    }
    // Entry i is the car expected one step to the right of catalogue row i, so row 0 leads to the
    // muscle car and row 4 to the A class. The loop runs to kCarCount, so a new car needs a new
    // entry here.
    const CarType right[] = {CarType::CarMuscle, CarType::Car4X4, CarType::CarMinivan, CarType::CarTruck,
                             CarType::CarAclass};
    for (std::size_t i = 0; i < kCarCount; ++i) EXPECT_EQ(carAfter(carCatalogue()[i], 1).type, right[i]) << i;
    EXPECT_EQ(carAfter(carCatalogue().front(), -1).type, CarType::CarTruck);
    // A value that belongs to no row gives null, so a caller holding an unchecked type has to test
    // the result.
    EXPECT_EQ(carInfo(static_cast<CarType>(5)), nullptr);
}

// The path is the template name to load and also supplies the test's name suffix; the type is what
// that template's upgrade component must declare.
struct CarCase {
    const char* path;
    CarType type;
};

class CarTemplates : public UpgradeTest, public ::testing::WithParamInterface<CarCase> {
protected:
    // ASSERT_NE cannot be used in a function that returns a value, so a failed load is recorded
    // here and null is handed on. upgradesOf accepts that null.
    zw::SceneObject* carTemplate() {
        std::string error;
        zw::SceneObject* t = scenes.templateRoot(world, GetParam().path, &error);
        EXPECT_NE(t, nullptr) << error;
        return t;
    }
    // Null (and the test skipped) until the lists have been written into the template.
    CarUpgradeControl* upgradesOf(zw::SceneObject* t) {
        CarUpgradeControl* u = t ? t->get<CarUpgradeControl>() : nullptr;
        return u;
    }
    // Lays 16 tiles, each 100 long and 120 wide, covering z from -100 to 1500. The driving test
    // spends about 16 s under gas (720 + 264 frames at most, at 60 a second), so the strip suits
    // average speeds up to roughly 91 units per second.
    void ground() {
        for (float z0 = -100; z0 < 1500; z0 += 100) {
            zw::SceneObject& g = world.create("Ground");
            auto& c = g.add<zw::Collider>();
            c.shape = zw::ColliderShape::Mesh;
            // The two triangles share the edge between vertices 1 and 2. Both are wound so that
            // the cross product of their edges points along +y; keep that order when changing the
            // tile.
            c.vertices = {{-60, 0, z0}, {60, 0, z0}, {-60, 0, z0 + 100}, {60, 0, z0 + 100}};
            c.triangles = {0, 2, 1, 1, 2, 3};
        }
    }
    // Every saved level of this car set to its last level.
    void saveTopLevels(const CarUpgradeControl& u) {
        // The struct is a copy, but its members point at the saved levels, so the assignments
        // below change the saved profile values themselves.
        SavedCarLevels s = *savedLevelsOf(u.carType);
        // Levels count from 0, so ten torques give level 9. The value lists decide the last level,
        // not the price lists.
        auto last = [](const std::vector<float>& v) { return static_cast<std::int32_t>(v.size()) - 1; };
        *s.motor = last(u.MotorTorques);
        *s.transmission = last(u.MaxVelocities);
        *s.cooling = last(u.TimesBeforeBurnout);
        *s.armor = last(u.MaxHPs);
        *s.weapon = last(u.VelocityDrops);
        *s.undercarriage = last(u.SidewaysFrictions);
        *s.no2 = last(u.NO2times);
        *s.aerodynamics = last(u.FloatingForces);
    }
};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, and from inside a
// helper it would leave the test body running on with a null pointer.
#define ZW_NEED_UPGRADES(u)                                                                                    \
    if (!(u)) GTEST_SKIP() << GetParam().path << " has no CarUpgradeControl yet: run tools/garage/add_upgrades.py"

// Reads the template directly, with nothing spawned and no frame run, so the values compared are
// those in the file before any upgrade has been applied.
TEST_P(CarTemplates, ListsFollowTheRulesAndStartAtTheStockCar) {
    zw::SceneObject* t = carTemplate();
    CarUpgradeControl* u = upgradesOf(t);
    ZW_NEED_UPGRADES(u);
    EXPECT_EQ(u->carType, GetParam().type);
    EXPECT_FALSE(u->repeatLevelsAfterMaximal) << "the garage shows MAX at the last level";

    struct KindLists {
        UpgradeType kind;
        const std::vector<float>& values;
        const std::vector<float>& prices;
        std::size_t levels; // as the garage sells them; 0: at least `atLeast`
        std::size_t atLeast;
    };
    // The counts include level 0, the stock car: 10 motor entries are the stock torque and nine
    // upgrades.
    const std::vector<KindLists> kinds = {
        {UpgradeType::Motor, u->MotorTorques, u->PricesMotor, 10, 0},
        {UpgradeType::Transmission, u->MaxVelocities, u->PricesTransmission, 0, 6},
        {UpgradeType::Cooling, u->TimesBeforeBurnout, u->PricesCooling, 0, 6},
        {UpgradeType::Wheels, u->SidewaysFrictions, u->PricesUndercariage, 6, 0},
        {UpgradeType::Armor, u->MaxHPs, u->PricesArmor, 6, 0},
        {UpgradeType::Weapon, u->VelocityDrops, u->PricesWeapon, 6, 0},
        {UpgradeType::Aerodynamics, u->FloatingForces, u->PricesAerodynamics, 5, 0},
        {UpgradeType::NO2, u->NO2times, u->PricesNO2, 0, 4},
    };
    for (const KindLists& k : kinds) {
        SCOPED_TRACE(upgradeTypeName(k.kind));
        std::vector<CompanionList> companions;
        if (k.kind == UpgradeType::Wheels)
            companions = {{"SuspensionDistances", &u->SuspensionDistances}, {"SteeringAngles", &u->SteeringAngles}};
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the problems found.
        EXPECT_EQ(upgradeListProblems(k.kind, k.values, k.prices, companions), std::vector<std::string>{});
        if (k.levels) EXPECT_EQ(k.values.size(), k.levels);
        else EXPECT_GE(k.values.size(), k.atLeast);
        // Each level costs more than the one before it.
        for (std::size_t i = 2; i < k.prices.size(); ++i) EXPECT_GT(k.prices[i], k.prices[i - 1]) << i;
    }

    // Level 0 is applied whenever the car starts: it must be the car as tuned.
    const CarPhysicsControl* sim = t->get<CarPhysicsControl>();
    ASSERT_NE(sim, nullptr);
    EXPECT_FLOAT_EQ(u->MotorTorques[0], sim->motorTorque);
    EXPECT_FLOAT_EQ(u->MaxVelocities[0], sim->maxVelocity);
    EXPECT_FLOAT_EQ(u->TimesBeforeBurnout[0], sim->maxTimeBeforeBurnout);
    EXPECT_FLOAT_EQ(u->MaxHPs[0], sim->maxHp);
    EXPECT_FLOAT_EQ(u->SteeringAngles[0], sim->steeringAngle);
    // The lists hold one friction and one suspension value per level for the whole car. If the
    // tuned wheels differed from each other, applying level 0 would level them out, so every wheel
    // must match.
    for (const auto& w : sim->wheelColliders) {
        ASSERT_TRUE(w);
        EXPECT_FLOAT_EQ(u->SidewaysFrictions[0], w->sidewaysFriction.stiffness);
        EXPECT_FLOAT_EQ(u->SuspensionDistances[0], w->suspensionDistance);
    }
    EXPECT_FLOAT_EQ(u->NO2times[0], 0) << "level 0 has no NO2";
}

TEST_P(CarTemplates, PartListsNameTheCarsOwnPartsSwitchedOffButTheStockWheels) {
    zw::SceneObject* t = carTemplate();
    CarUpgradeControl* u = upgradesOf(t);
    ZW_NEED_UPGRADES(u);
    for (const Family& f : kFamilies) {
        std::vector<CarUpgradeControl::Parts*> lists = familyLists(*u, f.name);
        for (int k = 0; k < f.lists; ++k) {
            // Lists are reported by their own number: in a family whose first is 1, index 0
            // appears as list 1.
            SCOPED_TRACE(testing::Message() << f.name << " list " << f.first + k);
            const CarUpgradeControl::Parts& list = *lists[static_cast<std::size_t>(k)];
            EXPECT_FALSE(list.empty());
            for (const auto& p : list) {
                ASSERT_TRUE(p);
                // Climbs to the topmost parent, which must be this template's root. A part
                // borrowed from another template would end at a different root.
                const zw::Transform* up = &p->transform();
                while (up->parent()) up = up->parent();
                EXPECT_EQ(&up->object(), t) << p->name() << " is not part of the car";
                // Comparing with this flag checks both directions: the stock wheels must be on,
                // and every other listed part must be off.
                const bool stockWheels = std::string(f.name) == "Wheels" && k == 0;
                EXPECT_EQ(p->activeSelf(), stockWheels) << p->name();
            }
        }
    }
    // Four wheel models, one set each per level.
    EXPECT_EQ(u->WheelsToShow_0.size(), t->get<CarPhysicsControl>()->wheelMeshes.size());
}

TEST_P(CarTemplates, FullyUpgradedCarStartsWithItsTopValuesAndParts) {
    CarUpgradeControl* u = upgradesOf(carTemplate());
    ZW_NEED_UPGRADES(u);
    // The top levels are worked out from the template's lists and saved before the spawn, so the
    // new car picks them up in its first frame. Below, u is the template's component and cu the
    // spawned car's.
    saveTopLevels(*u);
    zw::SceneObject& car = world.spawn(*carTemplate(), zw::Vec3{0, 0.05f, 0}, zw::Quat{});
    frames(1);
    const CarPhysicsControl* sim = car.get<CarPhysicsControl>();
    const CarUpgradeControl* cu = car.get<CarUpgradeControl>();
    EXPECT_FLOAT_EQ(sim->hp, u->MaxHPs.back());
    EXPECT_FLOAT_EQ(sim->timeBeforeBurnout, u->TimesBeforeBurnout.back());
    EXPECT_FLOAT_EQ(sim->NO2Time, u->NO2times.back());
    EXPECT_TRUE(sim->NO2isEquipped);
    EXPECT_FLOAT_EQ(sim->maxVelocity, u->MaxVelocities.back());
    // The torque step follows the motor level as a tenth of the torque: 550 would give 55.
    EXPECT_FLOAT_EQ(sim->deltaTorque, u->MotorTorques.back() / 10);
    EXPECT_TRUE(activeIn(cu->EngineToShow_5));
    EXPECT_TRUE(activeIn(cu->ArmorToShow_5));
    EXPECT_TRUE(activeIn(cu->WeaponToShow_5));
    EXPECT_TRUE(activeIn(cu->WheelsToShow_5));
    EXPECT_FALSE(activeIn(cu->WheelsToShow_0));
    EXPECT_TRUE(activeIn(cu->SpoilerToShow_4));
    EXPECT_TRUE(activeIn(cu->NO2ToShow));
}

// The top levels still give a car that drives: on the gas for 12 s on a flat strip it gets
// near its top speed (the body's drag holds every car at about 80 % of maxVelocity), keeps its
// line and stays on its wheels; a lane change at that speed on full lock does not spin it.
TEST_P(CarTemplates, FullyUpgradedCarStillDrivesStraightAndUpright) {
    CarUpgradeControl* u = upgradesOf(carTemplate());
    ZW_NEED_UPGRADES(u);
    saveTopLevels(*u);
    ground();
    zw::SceneObject& car = world.spawn(*carTemplate(), zw::Vec3{0, 0.05f, 0}, zw::Quat{});
    auto* sim = car.get<CarPhysicsControl>();
    sim->controlIsActive = true;
    // One second without gas lets the car drop the last 0.05 and settle, so the landing does not
    // mix with the driving.
    frames(60);
    car.get<CarInputControl>()->MOBILE_BUTTON_isGas = true;
    // The y part of the car's up vector is the cosine of its tilt: 1 is level, and the limit of
    // 0.95 is about 18 degrees. It is sampled every frame, so a short tip that recovers still
    // counts.
    float minUp = 1;
    for (int i = 0; i < 12 * 60; ++i) {
        frames(1);
        minUp = std::min(minUp, car.transform().up().y);
    }
    const zw::RigidBody* body = car.get<zw::RigidBody>();
    const float top = body->velocity().z;
    // The limit sits below the expected 80 % to leave a margin: with a maxVelocity of 50 the car
    // should reach about 40 and must pass 35.
    EXPECT_GT(top, 0.7f * u->MaxVelocities.back());
    EXPECT_LT(std::fabs(car.transform().position().x), 2.0f);
    EXPECT_GT(minUp, 0.95f);

    // Turns the heading into a signed angle around straight ahead, so 359 degrees reads as -1 and
    // a slight drift left does not look like a full spin.
    auto yaw = [&] { return zw::deltaAngle(0, car.transform().eulerAngles().y); };
    float maxYaw = 0;
    auto drive = [&](int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            maxYaw = std::max(maxYaw, std::fabs(yaw()));
            minUp = std::min(minUp, car.transform().up().y);
        }
    };
    // Measured from here, so sideways drift from the straight run does not count towards the lane
    // change. The gas button stays pressed throughout.
    const float x0 = car.transform().position().x;
    auto* in = car.get<CarInputControl>();
    in->MOBILE_BUTTON_isSteerRight = true;
    drive(24);
    in->MOBILE_BUTTON_isSteerRight = false;
    in->MOBILE_BUTTON_isSteerLeft = true;
    // Steers back one frame at a time until the car points nearly straight again. The cap of 180
    // frames, 3 s, ends the loop for a car that never comes back, and the checks below then judge
    // it.
    for (int i = 0; i < 180 && yaw() > 0.5f; ++i) drive(1);
    in->MOBILE_BUTTON_isSteerLeft = false;
    drive(60);
    EXPECT_GT(car.transform().position().x - x0, 1.5f) << "the lane change moves the car over";
    EXPECT_LT(maxYaw, 45.0f);
    EXPECT_GT(minUp, 0.95f);
    // A car that slid or spun would have lost much of its forward speed, so at least half must be
    // left.
    EXPECT_GT(body->velocity().z, 0.5f * top);
}

INSTANTIATE_TEST_SUITE_P(FiveCars, CarTemplates,
                         ::testing::Values(CarCase{"cars/AClass", CarType::CarAclass},
                                           CarCase{"cars/Muscle", CarType::CarMuscle},
                                           CarCase{"cars/4X4", CarType::Car4X4},
                                           CarCase{"cars/Minivan", CarType::CarMinivan},
                                           CarCase{"cars/Truck", CarType::CarTruck}),
                         [](const auto& info) {
                             // Test names may not contain a slash, so "cars/AClass" becomes
                             // "AClass". Without a slash, find gives npos, adding 1 wraps to 0,
                             // and the whole path is used.
                             std::string n = info.param.path;
                             return n.substr(n.find('/') + 1);
                         });

} // namespace
} // namespace garage_test
