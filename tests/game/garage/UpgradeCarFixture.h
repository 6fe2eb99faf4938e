// A headless world with the engine's systems, the player state put back after every test, and a
// small upgradable car built in code: a CarPhysicsControl (added first, so creation order alone
// would start it first), a CarUpgradeControl with short lists of distinct values, four physics
// wheels and two part objects per part list. The car is built as a template and the tests work
// on a spawned copy, as the garage and the race do.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/WorldAssembly.h"
#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInputBackend.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/sound/SoundSystem.h"
#include "game/garage/CarUpgradeControl.h"
#include "game/vehicle/CarPhysicsControl.h"
#include "game/register.h"
#include "tests/game/profile/StateTestSupport.h"

namespace garage_test {

// The assets the real car templates come from: the game's own, or a copy named by
// ZEDWAY_GARAGE_ASSETS_DIR (to try tools/garage/add_upgrades.py on a copy first).
inline std::string assetsDir() {
    const char* dir = std::getenv("ZEDWAY_GARAGE_ASSETS_DIR");
    return dir && *dir ? dir : ZEDWAY_ASSETS_DIR;
}

inline void registerAllOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    zw::Assets::setRoot(assetsDir());
    zw::registerEngineTypes(zw::TypeRegistry::global());
    registerGameTypes(zw::TypeRegistry::global());
}

// The part families in the order the component lists them, with the number of lists in each.
struct Family {
    const char* name; // object name prefix and the kind's part lists, e.g. "Engine" → EngineToShow_k
    int first;        // number of the first list (0 for wheels, 1 otherwise)
    int lists;
};
inline const std::array<Family, 6> kFamilies = {{{"Armor", 1, 5},
                                                 {"Weapon", 1, 5},
                                                 {"Engine", 1, 5},
                                                 {"Wheels", 0, 6},
                                                 {"Spoiler", 1, 4},
                                                 {"NO2", 1, 1}}};

// The part lists of a family on a component, first list first.
inline std::vector<CarUpgradeControl::Parts*> familyLists(CarUpgradeControl& u, const std::string& family) {
    if (family == "Armor")
        return {&u.ArmorToShow_1, &u.ArmorToShow_2, &u.ArmorToShow_3, &u.ArmorToShow_4, &u.ArmorToShow_5};
    if (family == "Weapon")
        return {&u.WeaponToShow_1, &u.WeaponToShow_2, &u.WeaponToShow_3, &u.WeaponToShow_4, &u.WeaponToShow_5};
    if (family == "Engine")
        return {&u.EngineToShow_1, &u.EngineToShow_2, &u.EngineToShow_3, &u.EngineToShow_4, &u.EngineToShow_5};
    if (family == "Wheels")
        return {&u.WheelsToShow_0, &u.WheelsToShow_1, &u.WheelsToShow_2,
                &u.WheelsToShow_3, &u.WheelsToShow_4, &u.WheelsToShow_5};
    if (family == "Spoiler")
        return {&u.SpoilerToShow_1, &u.SpoilerToShow_2, &u.SpoilerToShow_3, &u.SpoilerToShow_4};
    if (family == "NO2") return {&u.NO2ToShow};
    ADD_FAILURE() << "no family " << family;
    return {};
}

// Template values of the simulation: none of them is an entry of the upgrade lists below, so a
// write shows.
struct Stock {
    static constexpr float motorTorque = 555, maxVelocity = 11, maxTimeBeforeBurnout = 33, maxHp = 77;
    static constexpr float velocityDrop = 99, floatingForce = 1.5f, steeringAngle = 15, NO2TimeMax = 0.5f;
    static constexpr float stiffness = 0.9f, suspensionDistance = 0.17f;
};

class UpgradeTest : public zwtest::StateTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    UpgradeTest() { registerAllOnce(); }

    // The game's own headless world, its input held from code.
    zw::GameWorld game{options()};
    zw::World& world = game.world();
    zw::Input& input = game.input();
    zw::PhysicsWorld& physics = game.physics();
    zw::SoundSystem& sound = game.sound();
    zw::RenderSystem& render = game.render();
    zw::SceneManager& scenes = game.scenes();

    static zw::WorldOptions options() {
        zw::WorldOptions o;
        o.assetsDir = assetsDir();
        o.input = std::make_unique<zw::ScriptedInputBackend>();
        return o;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(kDt);
    }

    // The template, built once per test and never live. Fields can be changed before spawning.
    zw::SceneObject* original = nullptr;
    CarPhysicsControl* originalSim = nullptr;
    CarUpgradeControl* originalUpgrades = nullptr;

    zw::SceneObject& part(zw::SceneObject& car, const std::string& name) {
        zw::SceneObject* p = car.findChild("Parts/" + name);
        if (!p) throw std::runtime_error("no part " + name);
        return *p;
    }

    void buildTemplate(CarType type = CarType::CarMuscle) {
        using Build = zw::World::Build;
        zw::SceneObject& root = world.build("UpgradeCar", nullptr, Build::Template);
        root.setTag("Car");
        original = &root;
        originalSim = &root.add<CarPhysicsControl>();
        originalUpgrades = &root.add<CarUpgradeControl>();
        CarPhysicsControl& sim = *originalSim;
        sim.motorTorque = Stock::motorTorque;
        sim.maxVelocity = Stock::maxVelocity;
        sim.maxTimeBeforeBurnout = Stock::maxTimeBeforeBurnout;
        sim.maxHp = Stock::maxHp;
        sim.velocityDrop = Stock::velocityDrop;
        sim.floatingForce = Stock::floatingForce;
        sim.steeringAngle = Stock::steeringAngle;
        sim.steeringRate = 1;
        sim.NO2TimeMax = Stock::NO2TimeMax;

        zw::SceneObject& wheels = world.build("Wheels", &root, Build::Template);
        for (int i = 0; i < 4; ++i) {
            zw::SceneObject& w = world.build("Wheel" + std::to_string(i), &wheels, Build::Template);
            auto& pw = w.add<zw::PhysicsWheel>();
            pw.sidewaysFriction = {0.21f, 1.31f, 0.51f, 0.81f, Stock::stiffness};
            pw.suspensionDistance = Stock::suspensionDistance;
            sim.wheelColliders.push_back(&pw);
        }

        CarUpgradeControl& u = *originalUpgrades;
        u.carType = type;
        auto series = [](int n, float first, float step) {
            std::vector<float> v;
            for (int k = 0; k < n; ++k) v.push_back(first + step * static_cast<float>(k));
            return v;
        };
        // One more level than each family shows, so the level past the family shows nothing.
        u.MotorTorques = series(11, 1000, 100);
        u.PricesMotor = series(11, 0, 100);
        u.MaxVelocities = series(6, 20, 2);
        u.PricesTransmission = series(6, 0, 50);
        u.TimesBeforeBurnout = series(6, 40, 10);
        u.PricesCooling = series(6, 0, 60);
        u.SidewaysFrictions = series(7, 1.0f, 0.1f);
        u.SuspensionDistances = series(7, 0.2f, 0.02f);
        u.SteeringAngles = series(7, 20, 1);
        u.PricesUndercariage = series(7, 0, 70);
        u.MaxHPs = series(7, 100, 50);
        u.PricesArmor = series(7, 0, 80);
        u.VelocityDrops = series(7, 90, -10);
        u.PricesWeapon = series(7, 0, 90);
        u.FloatingForces = series(6, 10, 30);
        u.PricesAerodynamics = series(6, 0, 110);
        u.NO2times = {0, 3, 5, 8};
        u.PricesNO2 = {0, 150, 250, 400};

        // Two objects per part list, all switched off but the stock wheels; one object no list
        // names, switched on.
        zw::SceneObject& parts = world.build("Parts", &root, Build::Template);
        for (const Family& f : kFamilies) {
            std::vector<CarUpgradeControl::Parts*> lists = familyLists(u, f.name);
            for (int k = 0; k < f.lists; ++k) {
                for (const char* suffix : {"", "Trim"}) {
                    std::string name = std::string(f.name) + std::to_string(f.first + k) + suffix;
                    zw::SceneObject& p = world.build(name, &parts, Build::Template);
                    p.setActive(std::string(f.name) == "Wheels" && k == 0);
                    lists[static_cast<std::size_t>(k)]->push_back(&p);
                }
            }
        }
        world.build("Decal", &parts, Build::Template).setActive(true);
    }

    // A live copy of the template with its components, not started yet.
    struct Car {
        zw::SceneObject* root;
        CarPhysicsControl* sim;
        CarUpgradeControl* up;
        std::vector<zw::PhysicsWheel*> wheels;
    };
    Car spawn() {
        if (!original) buildTemplate();
        zw::SceneObject& copy = world.spawn(*original);
        Car c{&copy, copy.get<CarPhysicsControl>(), copy.get<CarUpgradeControl>(), {}};
        for (int i = 0; i < 4; ++i)
            c.wheels.push_back(copy.findChild("Wheels/Wheel" + std::to_string(i))->get<zw::PhysicsWheel>());
        return c;
    }
    Car spawnAndStart() {
        Car c = spawn();
        frames(1);
        return c;
    }

    // "name=on|off" for every part object of the car, sorted by name.
    std::map<std::string, bool> partStates(zw::SceneObject& car) {
        std::map<std::string, bool> out;
        for (zw::Transform* t : car.findChild("Parts")->transform().children())
            out[t->object().name()] = t->object().activeSelf();
        return out;
    }
    // Which list of a family is on: its number (0 for WheelsToShow_0, 1 for EngineToShow_1, …),
    // or -1 when all are off. Fails the test if a list is half on or two lists are on.
    int shownList(CarUpgradeControl& u, const Family& f) {
        std::vector<CarUpgradeControl::Parts*> lists = familyLists(u, f.name);
        int shown = -1;
        for (int k = 0; k < f.lists; ++k) {
            const CarUpgradeControl::Parts& list = *lists[static_cast<std::size_t>(k)];
            int on = 0, live = 0;
            for (const auto& p : list) {
                if (!p) continue; // destroyed
                ++live;
                on += p->activeSelf() ? 1 : 0;
            }
            EXPECT_TRUE(on == 0 || on == live) << f.name << " list " << f.first + k << " half on";
            if (on == 0) continue;
            EXPECT_EQ(shown, -1) << f.name << ": two lists on";
            shown = f.first + k;
        }
        return shown;
    }
};

} // namespace garage_test
