// Runs one level. At the start it zeroes the knock-down counters, spawns the player's car under
// the start position, names it on screen and switches its driving on, and starts the three
// distance-culling routines. Every frame it shows the zombie count (with a short highlight
// when it changes), blinks the homer sign, fades the level in, shows the NO2 button when the
// car has NO2 left, and decides where the race stands. Once the race is over and the car is
// slower than 5, the result screen takes over (showRaceResults, RaceControlResults.cpp).
//
// The level scene holds exactly one, on the object named "RaceController": zombies find it by
// that name. Fields are in the order designers and the state dump know them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/common/Enums.h"
#include "game/race/DistanceCuller.h"
#include "game/vehicle/CarPhysicsControl.h"

class CarCameraControl;

class RaceControl : public zw::Component {
    ZW_COMPONENT(RaceControl)
public:
    std::int32_t LevelMultiplier = 0; // the level's number, 1 to 5, and its money multiplier
    zw::Ref<zw::SceneObject> StartPosition;  // the car spawns as its child; progress starts here
    zw::Ref<zw::SceneObject> FinishPosition;
    zw::Ref<zw::SceneObject> TipsPanel;      // may be absent
    zw::Ref<zw::TextLabel> ZombieCounter;
    zw::Ref<zw::TextLabel> HomerText;
    zw::Vec2 HomerMinNormal, HomerMaxNormal; // homer sign anchors at rest
    zw::Vec2 HomerMinBlink, HomerMaxBlink;   // and at the peak of its blink
    zw::Ref<zw::SceneObject> Fader;          // full-screen image the level fades in from
    zw::Ref<zw::SceneObject> SaveController; // carries the SaveControl the result screen saves through
private:
    bool fadeIn = false; // fading towards opaque; nothing sets it
    bool fadeOut = false;
    float faderDampRef = 0;
public:
    // The result screen's progress bar: its two ends and the markers of this and the last race.
    zw::Ref<zw::SceneObject> StartPositionLabel;
    zw::Ref<zw::SceneObject> FinishPositionLabel;
    zw::Ref<zw::SceneObject> CurrentRaceProgressLabel;
    zw::Ref<zw::SceneObject> LastRaceProgressLabel;
    zw::Ref<zw::SceneObject> currentCar; // set by the start step
    zw::Ref<zw::SceneObject> RaceResultsPanel;
    zw::Ref<zw::SceneObject> MenuPanel;  // may be absent
    zw::Ref<zw::TextLabel> StatsRaceResult;
    zw::Ref<zw::TextLabel> StatsZombies;
    zw::Ref<zw::SceneObject> BestZombies;
    zw::Ref<zw::TextLabel> StatsHomers;
    zw::Ref<zw::SceneObject> BestHomers;
    zw::Ref<zw::TextLabel> StatsWoodenboxes;
    zw::Ref<zw::SceneObject> BestWoodenboxes;
    zw::Ref<zw::TextLabel> StatsArmyboxes;
    zw::Ref<zw::SceneObject> BestArmyboxes;
    zw::Ref<zw::TextLabel> StatsMetalboxes;
    zw::Ref<zw::SceneObject> BestMetalboxes;
    zw::Ref<zw::TextLabel> StatsCarLevelMultiplier;
    zw::Ref<zw::TextLabel> StatsLevelMultiplier;
    zw::Ref<zw::TextLabel> StatsMoneyEarned;
    zw::Ref<zw::TextLabel> TextZombiePrice;
    zw::Ref<zw::TextLabel> TextHomersPrice;
    zw::Ref<zw::TextLabel> TextWoodenBoxesPrice;
    zw::Ref<zw::TextLabel> TextArmyBoxesPrice;
    zw::Ref<zw::TextLabel> TextMetalBoxesPrice;
    zw::Ref<zw::TextLabel> RaceResultLabel; // the big status line over the race
    zw::Ref<zw::TextLabel> CarNameText;
    zw::Ref<zw::TextLabel> LevelNameText;
    std::string LevelName;
    // Money per object knocked down.
    std::int32_t PriceZombies = 0;
    std::int32_t PriceHomers = 0;
    std::int32_t PriceWoodenBoxes = 0;
    std::int32_t PriceArmyBoxes = 0;
    std::int32_t PriceMetalBoxes = 0;
    zw::Ref<zw::Button> BtnNextLevel;
    zw::Ref<zw::Button> BtnToGarage;
    zw::Ref<zw::SceneObject> BtnNO2;
    std::int32_t LevelToUnlock = 0; // 1 to 5; anything else unlocks no level
    std::int32_t CarToUnlock = 0;   // 1 to 4 in CarType numbering; anything else unlocks no car
    // Says on the result screen what a completed race unlocked for the first time ("Level 2
    // unlocked   Muscle unlocked"); empty otherwise.
    zw::Ref<zw::TextLabel> UnlockedText;
    const std::string& unlocked() const { return unlockedNow; }
private:
    zw::Ref<CarPhysicsControl> currentCarPhysics;
    zw::Ref<zw::RigidBody> currentCarRigidbody;
    RaceStatus raceStatus = RaceStatus::Broken;
public:
    float percentCompleted = 0; // 0 to 100; written every frame by the progress bar
private:
    // This race's counts, copied from the knock-down counters for the result screen.
    std::int32_t zombies = 0;
    std::int32_t homers = 0;
    std::int32_t boxes = 0; // wooden
    std::int32_t armyBoxes = 0;
    std::int32_t metalBoxes = 0;
    std::int32_t carLevelMultiplier = 0; // 1 to 5 by car
    std::int32_t moneyEarned = 0;
    bool menuIsShown = false;
    bool resutlIsShown = false;
    std::string unlockedNow;
public:
    // Distances along the track (world z) within which content stays switched on.
    static constexpr std::int32_t ZombieClipping = 100;
    float ObjectClipping = 200;
    float TerrainClipping = 500;
    std::vector<zw::Ref<zw::SceneObject>> zombieObjetcs; // each zombie adds itself at start
    std::vector<zw::Ref<zw::SceneObject>> trackObjects;  // groups; their children are culled
    std::vector<zw::Ref<zw::SceneObject>> terrains;      // groups; their children are culled
private:
    std::int32_t ZombiesDown_previous = 0;
    std::int32_t HomersDown_previous = 0;
public:
    float highlightTimerLimit = 1; // the counter highlight's timer runs at twice game speed
private:
    float highlightTimer_current = 0;
    bool isHighlightingZombiesDown = false;
public:
    float homerSignCounterLimit = 1; // the homer sign's timer runs at 1.2 × game speed
private:
    float homerSignCounter_current = 0;
    bool isHomerShown = false;
    float timerWaitBeforeResult = 4; // seconds from the end of the race to the result screen
    float timerWaitBeforeResult_current = 0;

public:
    // Bound to the tips panel's close control.
    void HideTips();
    // Bound to the pause and resume controls; they only record whether the menu is open.
    void ShowMenu();
    void HideMenu();

    // Run-time state, for tests and the state dump.
    RaceStatus getRaceStatus() const { return raceStatus; }
    std::int32_t getCarLevelMultiplier() const { return carLevelMultiplier; }
    std::int32_t getMoneyEarned() const { return moneyEarned; }
    bool getMenuIsShown() const { return menuIsShown; }
    bool getResutlIsShown() const { return resutlIsShown; }
    bool getFadeOut() const { return fadeOut; }
    bool getIsHomerShown() const { return isHomerShown; }
    bool getIsHighlightingZombiesDown() const { return isHighlightingZombiesDown; }
    float getTimerWaitBeforeResult_current() const { return timerWaitBeforeResult_current; }
    // Units below the start at which a car has left the level for good.
    static constexpr float kFellOffDepth = 50;
    // The physics of the car being driven: the one the start step took while it is still on
    // that car, else looked up on it; null without a car.
    CarPhysicsControl* drivenCarPhysics() const {
        if (!currentCar) return nullptr;
        if (CarPhysicsControl* taken = currentCarPhysics.get(); taken && &taken->object() == currentCar.get()) return taken;
        return currentCar->get<CarPhysicsControl>();
    }

    void onStart() override;
    void onPhysicsStep() override;
    void onUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    void resetStaticValues();
    void highlightZombieCounter();
    // The chosen car's template: the one the garage stored, else the stock file for that car.
    zw::SceneObject* carTemplate(CarType car);
    void spawnCar();

    void updateCounter(float dt);
    void updateHomerSign(float dt);
    void updateFader(float dt);
    void updateNO2Button();
    void updateRaceStatus();
    // Shows the big status line; true once the car is slow enough for the race to be over.
    bool raceEndsWith(const char* bigText, zw::Color colour);
    void unlock();
    float carSpeed() const;
    void fellOffTheLevel(CarPhysicsControl& car);

    // Distance culling (RaceControlCulling.cpp): endless routines, one pass per frame.
    zw::Routine CheckZombies();
    zw::Routine CheckTrackObjects();
    zw::Routine CheckTerrains();
    // World z of the car's race-camera anchor; false before there is one.
    bool referenceZ(float& z) const;
    // The car the anchor was found on, and the anchor: three passes a frame ask for it.
    mutable zw::Ref<zw::SceneObject> anchorCar_;
    mutable zw::Ref<CarCameraControl> anchors_;
    // The three passes once before the first physics step, so what lies far off never joins the
    // physics only to leave it again when the routines first run, after that step.
    void cullAll();
    void cullZombies(float z);
    void cullGroups(DistanceCuller& culler, const std::vector<zw::Ref<zw::SceneObject>>& groups, float z, float distance);
    bool culledBeforePhysics_ = false;
    // Each list sorted along the track, so a pass looks only near the car (DistanceCuller.h).
    DistanceCuller zombieCuller_, objectCuller_, terrainCuller_;

    // The result screen (RaceControlResults.cpp).
    void showRaceResults();
    void showTips();
    void placeProgressBar();
    // The guarded block: shows the counts and the money and books them; false when a
    // control is missing, with everything done before it kept.
    bool bookCountsAndMoney();
    void markBests();
};
