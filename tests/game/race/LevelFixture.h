// A small level around one RaceControl: start and finish points, the race screen's labels,
// panels and buttons, the result screen's progress bar, and car templates that glide without
// wheels (so a test sets their speed, hit points and engine time directly).
#pragma once

#include <array>
#include <string>

#include "../profile/StateTestSupport.h"
#include "RaceFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/garage/CarUpgradeControl.h"
#include "game/profile/PlayerInfo.h"
#include "game/vehicle/CarCameraControl.h"

namespace race_test {

class LevelTest : public RaceTest {
protected:
    LevelTest() {
        zw::Log::clear();
        for (int i = 0; i < 5; ++i) carTemplates[i] = &sledTemplate("Car" + std::to_string(i));
        PlayerInfo::CAR_ACLASS = carTemplates[0];
        PlayerInfo::CAR_MUSCLE = carTemplates[1];
        PlayerInfo::CAR_4X4 = carTemplates[2];
        PlayerInfo::CAR_MINIVAN = carTemplates[3];
        PlayerInfo::CAR_TRUCK = carTemplates[4];
        PlayerInfo::CURRENT_CAR = CarType::CarAclass;
    }
    ~LevelTest() override { playerState.restore(); }

    zwtest::Snapshot playerState{reflectPlayerInfo};
    std::array<zw::SceneObject*, 5> carTemplates{};

    // A car template: a 1×1×1 box at local (0, 0.5, 0), no gravity, its simulation (10 hit
    // points, 100 s of engine), upgrades (no lists: the levels change nothing) and camera
    // anchors 6 behind and 2 ahead of it.
    zw::SceneObject& sledTemplate(const std::string& name) {
        zw::SceneObject& t = world.build(name, nullptr, zw::World::Build::Template);
        t.setTag("Car");
        t.transform().setLocalPosition({0, 0.5f, 0});
        auto& body = t.add<zw::RigidBody>();
        body.mass = 1000;
        body.useGravity = false;
        t.add<zw::Collider>();
        auto& sim = t.add<CarPhysicsControl>();
        sim.maxHp = 10;
        sim.maxVelocity = 50;
        sim.maxTimeBeforeBurnout = 100;
        t.add<CarUpgradeControl>();
        auto& anchors = t.add<CarCameraControl>();
        zw::SceneObject& stand = world.build("CameraStand", &t, zw::World::Build::Template);
        stand.transform().setLocalPosition({1, 3, -6});
        zw::SceneObject& aim = world.build("CameraAim", &t, zw::World::Build::Template);
        aim.transform().setLocalPosition({0, 1, 2});
        anchors.GameCameraPosition = &stand;
        anchors.GameCameraTarget = &aim;
        return t;
    }

    zw::SceneObject& uiObject(const std::string& name, zw::Vec2 min = {0, 0}, zw::Vec2 max = {1, 1}) {
        zw::SceneObject& o = world.create(name);
        auto& r = o.add<zw::UiRect>();
        r.anchorMin = min;
        r.anchorMax = max;
        return o;
    }
    zw::TextLabel* label(const std::string& name) { return &uiObject(name).add<zw::TextLabel>(); }

    // The level: the controller on "RaceController" with every control set, the start at
    // (0, 0, 0) and the finish at z = 1000. Nothing runs until the first frame.
    RaceControl& level(std::int32_t levelNumber = 1) {
        zw::SceneObject& o = world.create("RaceController");
        RaceControl& rc = o.add<RaceControl>();
        rc.LevelMultiplier = levelNumber;
        rc.StartPosition = &world.create("Start");
        rc.FinishPosition = &world.create("Finish");
        rc.FinishPosition->transform().setPosition({0, 0, 1000});
        rc.TipsPanel = &world.create("Tips");
        rc.TipsPanel->setActive(false);
        rc.ZombieCounter = label("ZombieCounter");
        rc.HomerText = label("Homer");
        rc.HomerText->object().setActive(false);
        rc.HomerMinNormal = {0.4f, 0.4f};
        rc.HomerMaxNormal = {0.6f, 0.6f};
        rc.HomerMinBlink = {0.3f, 0.3f};
        rc.HomerMaxBlink = {0.7f, 0.7f};
        rc.Fader = &uiObject("Fader");
        rc.Fader->add<zw::Image>().color = zw::Color::black();
        rc.StartPositionLabel = &uiObject("BarStart", {0.1f, 0.4f}, {0.12f, 0.6f});
        rc.FinishPositionLabel = &uiObject("BarFinish", {0.9f, 0.4f}, {0.92f, 0.6f});
        rc.CurrentRaceProgressLabel = &uiObject("BarNow", {0, 0.3f}, {0, 0.7f});
        rc.LastRaceProgressLabel = &uiObject("BarLast", {0, 0.2f}, {0, 0.8f});
        rc.RaceResultsPanel = &world.create("Results");
        rc.RaceResultsPanel->setActive(false);
        rc.MenuPanel = &world.create("Menu");
        rc.StatsRaceResult = label("StatsRaceResult");
        rc.StatsZombies = label("StatsZombies");
        rc.BestZombies = &world.create("BestZombies");
        rc.StatsHomers = label("StatsHomers");
        rc.BestHomers = &world.create("BestHomers");
        rc.StatsWoodenboxes = label("StatsWoodenboxes");
        rc.BestWoodenboxes = &world.create("BestWoodenboxes");
        rc.StatsArmyboxes = label("StatsArmyboxes");
        rc.BestArmyboxes = &world.create("BestArmyboxes");
        rc.StatsMetalboxes = label("StatsMetalboxes");
        rc.BestMetalboxes = &world.create("BestMetalboxes");
        rc.StatsCarLevelMultiplier = label("StatsCarLevelMultiplier");
        rc.StatsLevelMultiplier = label("StatsLevelMultiplier");
        rc.StatsMoneyEarned = label("StatsMoneyEarned");
        rc.TextZombiePrice = label("TextZombiePrice");
        rc.TextHomersPrice = label("TextHomersPrice");
        rc.TextWoodenBoxesPrice = label("TextWoodenBoxesPrice");
        rc.TextArmyBoxesPrice = label("TextArmyBoxesPrice");
        rc.TextMetalBoxesPrice = label("TextMetalBoxesPrice");
        rc.RaceResultLabel = label("RaceResultLabel");
        rc.RaceResultLabel->object().setActive(false);
        rc.CarNameText = label("CarName");
        rc.LevelNameText = label("LevelName");
        rc.LevelName = "Dead End";
        rc.BtnNextLevel = &uiObject("NextLevel").add<zw::Button>();
        rc.BtnToGarage = &uiObject("ToGarage").add<zw::Button>();
        rc.BtnNO2 = &world.create("NO2Button");
        return rc;
    }

    CarPhysicsControl& sim(RaceControl& rc) { return *rc.currentCar->get<CarPhysicsControl>(); }
    zw::RigidBody& body(RaceControl& rc) { return *rc.currentCar->get<zw::RigidBody>(); }
    void setSpeed(RaceControl& rc, float v) { body(rc).setVelocity({0, 0, v}); }

    // Breaks the car and stops it: the race ends as broken once the car has noticed.
    void breakDown(RaceControl& rc) {
        sim(rc).hp = 0;
        setSpeed(rc, 0);
    }
    // Frames until the result screen is up (at most 10 s).
    void untilResults(RaceControl& rc) {
        for (int i = 0; i < 500 && !rc.getResutlIsShown(); ++i) steps(1);
        ASSERT_TRUE(rc.getResutlIsShown());
    }
    int logLinesWith(const std::string& text) {
        int n = 0;
        for (const std::string& l : zw::Log::lines())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
};

} // namespace race_test
