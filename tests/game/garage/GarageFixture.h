// A garage built in code, small enough to read: five tiny car templates (one per CarType, each
// with an upgrade component, a simulation carrying one NO2 nozzle, and camera anchors), the
// stand at the origin, a save component writing "progress.dat" into the test's own data folder,
// the eight upgrade rows (five ticks and a price label each, and a buy button), the lock and
// message panels, five backdrops, a purchase sound per kind and a no-money sound, and the
// garage camera. Nothing runs until the first frame.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/WorldAssembly.h"
#include "engine/core/Asset.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInputBackend.h"
#include "engine/render/Camera.h"
#include "engine/sound/SoundClip.h"
#include "engine/sound/SoundSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/garage/CarUpgradeControl.h"
#include "game/garage/GarageCameraControl.h"
#include "game/garage/GarageControl.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/SaveControl.h"
#include "game/vehicle/CarCameraControl.h"
#include "game/vehicle/CarPhysicsControl.h"
#include "game/vehicle/JetEngineScript.h"
#include "tests/game/garage/UpgradeCarFixture.h"

namespace garage_test {

// Prices of every kind on the test cars: six entries, so levels 0 to 5.
inline const std::vector<float> kPrices = {0, 100, 200, 300, 400, 500};

// Tests call buildGarage to create and wire every object, or openGarage to do that and run one
// frame as well. The pointers stay null until buildGarage has run; the world owns the objects and
// the fixture only borrows them. The world, the input, the frame stepping and the data folder come
// from UpgradeTest. rows() gives the eight upgrade kinds one common shape, so the same loop can
// fill or check them all, and progressSaved and forgetSave look at the disk rather than at the
// save component.
class GarageTest : public UpgradeTest {
protected:
    // The two colours differ in all four channels, so the colour of a tick alone tells which of
    // them was applied. buildGarage hands both to the garage.
    const zw::Color tickOn{0, 1, 0, 1};
    const zw::Color tickOff{0.3f, 0.3f, 0.3f, 0.5f};

    GarageControl* garage = nullptr;
    GarageCameraControl* camera = nullptr;
    zw::Camera* cam = nullptr;
    // Zero-based, while the object names count from one: backdrops[0] is the object "Garage_1".
    std::array<zw::SceneObject*, 5> backdrops{};
    std::array<zw::SceneObject*, 5> templates{}; // by CarType

    // The cast is unchecked and relies on the base fixture running its input on a scripted
    // backend.
    zw::ScriptedInputBackend& script() { return static_cast<zw::ScriptedInputBackend&>(input.backend()); }
    std::string progressFile() const { return file("progress.dat"); }

    // The root is named after the enum's number, so the type with value 2 becomes "Car2". Every
    // object of the car, root and children alike, is made with Build::Template.
    zw::SceneObject& carTemplate(CarType type) {
        using Build = zw::World::Build;
        zw::SceneObject& root = world.build("Car" + std::to_string(static_cast<int>(type)), nullptr, Build::Template);
        root.setTag("Car");
        auto& sim = root.add<CarPhysicsControl>();
        auto& up = root.add<CarUpgradeControl>();
        auto& anchors = root.add<CarCameraControl>();
        up.carType = type;
        // The assignment runs right to left, so all six lists end up with the same values. The
        // index is the upgrade level: level 0 reads 10 and level 3 reads 13, which lets a test
        // work out the expected stat from the level alone.
        up.MotorTorques = up.MaxVelocities = up.TimesBeforeBurnout = up.MaxHPs = up.VelocityDrops =
            up.FloatingForces = {10, 11, 12, 13, 14, 15};
        up.SidewaysFrictions = up.SuspensionDistances = up.SteeringAngles = {1, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f};
        // Level 0 is zero and level 1 already 3; from there on the value is the level plus 2.
        up.NO2times = {0, 3, 4, 5, 6, 7};
        up.PricesMotor = up.PricesTransmission = up.PricesCooling = up.PricesUndercariage = up.PricesArmor =
            up.PricesWeapon = up.PricesAerodynamics = up.PricesNO2 = kPrices;

        // The nozzle hangs under the car's root and is switched off before its script is added.
        // The simulation gets a pointer to it, not a copy.
        zw::SceneObject& nozzle = world.build("Nozzle", &root, Build::Template);
        nozzle.setActive(false);
        nozzle.add<JetEngineScript>();
        sim.NO2Particles.push_back(&nozzle);

        // Every anchor is a child of this one object, and its position is local, so the
        // coordinates below are relative to the car and not to the world.
        zw::SceneObject& anchorRoot = world.build("Anchors", &root, Build::Template);
        auto anchor = [&](const std::string& name, zw::Vec3 at) -> zw::SceneObject* {
            zw::SceneObject& a = world.build(name, &anchorRoot, Build::Template);
            a.transform().setLocalPosition(at);
            return &a;
        };
        anchors.GarageMainCameraPosition = anchor("Main", {3, 1.5f, 3});
        anchors.GarageMainCameraTarget = anchor("MainTarget", {0, 0.5f, 0});
        anchors.CameraRadiusInShop = 5;
        // Six passes, one for each level the price list has. The engine camera moves sideways and
        // the armor camera upward by 0.1 a level, so at level 3 they stand at x = 0.8 and y = 1.8.
        // That makes the anchor of each level distinguishable. The targets are separate objects
        // too, but share one position per kind.
        for (int l = 0; l < 6; ++l) {
            const float k = static_cast<float>(l);
            anchors.EngineCamPositions.push_back(anchor("Engine" + std::to_string(l), {0.5f + 0.1f * k, 2, 3.5f}));
            anchors.EngineCamTargets.push_back(anchor("EngineT" + std::to_string(l), {0, 0.8f, 1.3f}));
            anchors.ArmorCamPositions.push_back(anchor("Armor" + std::to_string(l), {3.2f, 1.5f + 0.1f * k, 1}));
            anchors.ArmorCamTargets.push_back(anchor("ArmorT" + std::to_string(l), {0, 0.6f, 0}));
        }
        // The remaining kinds have a single position and target, whatever the level.
        anchors.TransmissionCamPosition = anchor("Transmission", {2.5f, 0.6f, -0.3f});
        anchors.TransmissionCamTarget = anchor("TransmissionT", {0, 0.3f, 0});
        anchors.CoolingCamPosition = anchor("Cooling", {0.6f, 1.2f, 3.9f});
        anchors.CoolingCamTarget = anchor("CoolingT", {0, 0.6f, 1.9f});
        anchors.WheelsCamPosition = anchor("Wheels", {2.4f, 0.7f, 2.3f});
        anchors.WheelsCamTarget = anchor("WheelsT", {0.8f, 0.3f, 1.2f});
        anchors.WeaponCamPosition = anchor("Weapon", {1.2f, 1.3f, 4.5f});
        anchors.WeaponCamTarget = anchor("WeaponT", {0, 0.5f, 2.2f});
        anchors.SpoilerCamPosition = anchor("Spoiler", {1.4f, 2.6f, -4.2f});
        anchors.SpoilerCamTarget = anchor("SpoilerT", {0, 1.2f, -1.5f});
        anchors.NO2CamPosition = anchor("NO2", {-1.2f, 1.4f, -4.2f});
        anchors.NO2CamTarget = anchor("NO2T", {0, 0.4f, -2});
        return root;
    }

    // Returns a reference, so the load is checked with EXPECT: gtest's ASSERT macros work only in
    // functions returning void. A clip that fails to load marks the test as failed with the
    // loader's message, and the source is still returned.
    zw::SoundSource& soundObject(const std::string& name, const char* clip) {
        zw::SceneObject& o = world.create(name);
        auto& s = o.add<zw::SoundSource>();
        std::string err;
        s.clip = zw::Assets::load<zw::SoundClip>(clip, err);
        EXPECT_TRUE(err.empty()) << err;
        return s;
    }

    zw::TextLabel& label(const std::string& name, zw::SceneObject* parent = nullptr) {
        return world.create(name, parent).add<zw::TextLabel>();
    }

    // Holds pointers to the garage's own fields, so writing through a row changes the garage
    // itself. A row is valid only as long as the garage component is.
    struct Row {
        GarageControl::Ticks* ticks;
        zw::Ref<zw::TextLabel>* price;
        zw::Ref<zw::Button>* button;
        zw::Ref<zw::SceneObject>* sound;
        std::string* text;
    };
    // Dereferences garage, so the component must exist first. The order of the rows is fixed: the
    // name list in buildGarage is matched to it by position.
    std::vector<Row> rows() {
        GarageControl& g = *garage;
        return {{&g.TicksMotorUpgrades, &g.UpgradePriceMotor, &g.BtnUpgradeMotor, &g.UpgradeSound_Motor, &g.UpgradeText_Motor},
                {&g.TickTransmissionUpgrades, &g.UpgradePriceTransmission, &g.BtnUpgradeTransmission,
                 &g.UpgradeSound_Transmission, &g.UpgradeText_Transmission},
                {&g.TickCoolingUpgrades, &g.UpgradePriceColing, &g.BtnUpgradeCooling, &g.UpgradeSound_Cooling,
                 &g.UpgradeText_Cooling},
                {&g.TickUndercarriageUpgrades, &g.UpgradePriceUndercarriage, &g.BtnUpgradeUndercarriage,
                 &g.UpgradeSound_Wheels, &g.UpgradeText_Wheels},
                {&g.TickArmorUpgrades, &g.UpgradePriceArmor, &g.BtnUpgradeArmor, &g.UpgradeSound_Armor, &g.UpgradeText_Armor},
                {&g.TickWeaponUpgrades, &g.UpgradePriceWeapon, &g.BtnUpgradeWeapon, &g.UpgradeSound_Weapon,
                 &g.UpgradeText_Weapon},
                {&g.TickNO2Upgrades, &g.UpgradePriceNO2, &g.BtnUpgradeNO2, &g.UpgradeSound_NO2, &g.UpgradeText_NO2},
                {&g.TickAerodynamicsUpgrades, &g.UpgradePriceAerodynamics, &g.BtnUpgradeAerodynamics,
                 &g.UpgradeSound_Aerodynamics, &g.UpgradeText_Aerodynamics}};
    }

    // Objects come before the references to them, and the garage component before the call to
    // rows(). No frame runs in here, so a caller can still change any field before the components
    // first update.
    void buildGarage() {
        zw::SceneObject& saver = world.create("SaveController");
        auto& save = saver.add<SaveControl>();
        save.FileName = "progress";
        save.LoadDataWhenStart = false;

        zw::SceneObject& stand = world.create("CarPosition");
        // The slot comes from the enum value, not from the order of this loop. The assignments
        // further down take slot 0 as CarAclass and slot 4 as CarTruck, so the enum values have to
        // run from 0 to 4 in that order.
        for (CarType t : {CarType::CarAclass, CarType::CarMuscle, CarType::Car4X4, CarType::CarMinivan, CarType::CarTruck})
            templates[static_cast<std::size_t>(t)] = &carTemplate(t);

        zw::SceneObject& camObject = world.create("Camera");
        camObject.transform().setPosition({0, 3.5f, 5});
        cam = &camObject.add<zw::Camera>();
        zw::SceneObject& cameraController = world.create("CameraController");
        camera = &cameraController.add<GarageCameraControl>();
        camera->ActiveCamera = cam;
        camera->CameraSpeed = 2;

        zw::SceneObject& controller = world.create("GarageController");
        garage = &controller.add<GarageControl>();
        GarageControl& g = *garage;
        // The two controllers refer to each other, so this half of the link has to wait until the
        // garage's object exists.
        camera->GarageController = &controller;
        g.SaveController = &saver;
        g.CarPosition = &stand;
        g.CarAclass = templates[0];
        g.CarMuscle = templates[1];
        g.Car4x4 = templates[2];
        g.CarMinivan = templates[3];
        g.CarTruck = templates[4];
        g.CameraController = &cameraController;
        g.Money = &label("Money");
        g.LockedPanel = &world.create("LockedPanel");
        g.LockedLabel = &label("LockedLabel", g.LockedPanel.get());
        g.PlayerMessagePanel = &world.create("MessagePanel");
        g.PlayerMessageText = &label("MessageText", g.PlayerMessagePanel.get());
        g.BtnRaceStart = &world.create("RaceStart").add<zw::Button>();
        g.TicksColor = tickOn;
        g.TicksDisabledColor = tickOff;
        g.UpgradeText_NoMoney = "Not enough money";
        // Must stay in the order of rows(), since the loop pairs them by position. The fourth row,
        // the undercarriage, goes by "Wheels" here, so its price label is "WheelsPrice" and its
        // message "Wheels fitted".
        static const char* kinds[] = {"Motor", "Transmission", "Cooling", "Wheels", "Armor", "Weapon", "NO2", "Aero"};
        int k = 0;
        // The vector returned by rows() is a temporary that lives until the loop ends. The
        // assignments go through its pointers, so they outlast it.
        for (Row& r : rows()) {
            const std::string kind = kinds[k++];
            // Five ticks for six prices, because level 0 is the unimproved state and has no tick.
            for (int t = 0; t < 5; ++t) r.ticks->push_back(&world.create(kind + "Tick" + std::to_string(t)).add<zw::Image>());
            *r.price = &label(kind + "Price");
            *r.button = &world.create(kind + "Buy").add<zw::Button>();
            *r.sound = &soundObject(kind + "Sound", "sounds/purchase_chime").object();
            *r.text = kind + " fitted";
        }
        g.NotEnoughMoneySound = &soundObject("NoMoney", "sounds/error_buzz").object();
        // The garage has five separate fields for the backdrops; listing their addresses lets one
        // loop fill them.
        zw::Ref<zw::SceneObject>* slots[] = {&g.Garage_1, &g.Garage_2, &g.Garage_3, &g.Garage_4, &g.Garage_5};
        for (int i = 0; i < 5; ++i) {
            backdrops[static_cast<std::size_t>(i)] = &world.create("Garage_" + std::to_string(i + 1));
            *slots[i] = backdrops[static_cast<std::size_t>(i)];
        }
    }

    // The garage after its first frame.
    void openGarage() {
        // Whatever the first frame reads has to be set before it, so a test that changes such a
        // field calls buildGarage itself and runs the frame afterwards.
        buildGarage();
        frames(1);
    }

    // Needs a current car that carries an upgrade component. The reference belongs to the car
    // shown now, so ask again after switching cars.
    CarUpgradeControl& shown() {
        EXPECT_TRUE(garage->currentCar);
        return *garage->currentCar->get<CarUpgradeControl>();
    }
    bool playing(const zw::Ref<zw::SceneObject>& o) { return o->get<zw::SoundSource>()->playing(); }
    // Checks only that the file exists, so a save made earlier in the test counts as well. Call
    // forgetSave first to see whether a particular step saves.
    bool progressSaved() const { return std::filesystem::exists(progressFile()); }
    // Removing a file that is not there is no error for std::filesystem::remove, so this can be
    // called before anything was saved.
    void forgetSave() { std::filesystem::remove(progressFile()); }
};

} // namespace garage_test
