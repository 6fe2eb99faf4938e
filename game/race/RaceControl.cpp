/*
 * Carries a race from spawning the car to handing over to the result screen. Zombie and homer
 * knock-downs arrive through static counters, which the display steps poll each frame and compare
 * with the value they last saw. The car reports through flags on its physics component, and
 * updateRaceStatus turns those flags and percentCompleted into a status. Once the car has slowed,
 * it calls showRaceResults on each update, and those repeated calls are what make the wait before
 * the result screen run. Missing labels, panels or a missing car skip only the step that needs
 * them.
 */
#include "game/race/RaceControl.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/garage/CarUpgradeControl.h"
#include "game/profile/CarCatalogue.h"
#include "game/profile/LevelCatalogue.h"
#include "game/profile/PlayerInfo.h"
#include "game/race/BoxControl.h"
#include "game/race/ZombieControl.h"

namespace {

// The zombie counter shrinks and reddens towards the peak of its highlight.
constexpr zw::Vec2 kCounterMinRest{0.32f, 0.05f}, kCounterMinPeak{0.39f, 0.18f};
// Between rest and peak the width goes from 0.68 to 0.53 and the height from 0.90 to 0.66, in
// anchor units.
constexpr zw::Vec2 kCounterMaxRest{1.0f, 0.95f}, kCounterMaxPeak{0.92f, 0.84f};
constexpr zw::Color kHomerDim{0.5f, 0, 0, 0.7f};
constexpr float kFaderSmoothTime = 2.5f; // seconds
// The race is over only once the car has slowed below this speed, units/s.
constexpr float kSettledSpeed = 5.0f;
// The last percent is not required: 99.0 counts as finished, 98.9 does not.
constexpr float kCompletePercent = 99.0f;

void switchObject(const zw::Ref<zw::TextLabel>& label, bool on) {
    if (label) label->object().setActive(on);
}

// Sets text and colour only; a label whose object is switched off stays hidden until switchObject
// turns it on.
void show(const zw::Ref<zw::TextLabel>& label, const std::string& text, zw::Color colour) {
    if (!label) return;
    label->text = text;
    label->color = colour;
}

} // namespace

// ---- start --------------------------------------------------------------------------------

void RaceControl::onStart() {
    // The counters are static and outlive the scene, so without this a new race would start with
    // the knock-downs of the last one.
    resetStaticValues();
    timerWaitBeforeResult_current = 0;
    fadeOut = true;
    raceStatus = RaceStatus::Ongoing;
    spawnCar();
    if (LevelNameText) LevelNameText->text = LevelName;
    // Has to follow spawnCar, which sets currentCar; both references stay with this car for the
    // race.
    if (currentCar) {
        currentCarPhysics = currentCar->get<CarPhysicsControl>();
        currentCarRigidbody = currentCar->get<zw::RigidBody>();
    }
    if (currentCarPhysics) {
        currentCarPhysics->canBeOverheated = true;
        currentCarPhysics->canBeBroken = true;
        currentCarPhysics->controlIsActive = true;
    } else {
        zw::log("RaceControl: the car has no CarPhysicsControl; nothing will drive");
    }
    // The names matter, because showRaceResults stops the routines by them. They may start without
    // a car: a pass is skipped while referenceZ finds no anchor.
    startRoutine("CheckZombies", CheckZombies());
    startRoutine("CheckTrackObjects", CheckTrackObjects());
    startRoutine("CheckTerrains", CheckTerrains());
}

void RaceControl::resetStaticValues() {
    ZombieControl::ZOMBIES_DOWN = 0;
    ZombieControl::HOMERS_DOWN = 0;
    BoxControl::WOODEN_BOXES_DOWN = 0;
    BoxControl::ARMY_BOXES_DOWN = 0;
    BoxControl::METAL_BOXES_DOWN = 0;
    zombies = homers = boxes = armyBoxes = metalBoxes = 0;
}

// The car must have an entry in the catalogue, as the result of carInfo is used untested; spawnCar
// passes the type of an entry it has already found. Null means that neither the garage nor the
// stock file gave a template.
zw::SceneObject* RaceControl::carTemplate(CarType car) {
    const CarInfo* e = carInfo(car);
    if (zw::SceneObject* stored = e->stored->get()) return stored;
    // Only the garage stores the templates; a level loaded directly still gets its car.
    zw::log(std::string("RaceControl: no ") + e->name + " template stored by the garage; using " +
            e->stockTemplate);
    auto* scenes = world().system<zw::SceneManager>();
    if (!scenes) return nullptr;
    std::string error;
    zw::SceneObject* stock = scenes->templateRoot(world(), e->stockTemplate, &error);
    if (!stock) zw::log("RaceControl: " + error);
    return stock;
}

void RaceControl::spawnCar() {
    const CarInfo* e = carInfo(PlayerInfo::CURRENT_CAR);
    if (!e) return; // an unknown car keeps whatever the scene set and earns nothing
    // Without a template currentCar keeps the value the scene gave it, while the name and
    // multiplier below are still set.
    if (zw::SceneObject* original = carTemplate(e->type))
        currentCar = &world().spawn(*original, StartPosition.get());
    if (CarNameText) CarNameText->text = e->name;
    carLevelMultiplier = e->multiplier;
}

// ---- every frame --------------------------------------------------------------------------

void RaceControl::onUpdate() {
    const float dt = world().time().delta;
    updateCounter(dt);
    updateHomerSign(dt);
    updateFader(dt);
    updateNO2Button();
    updateRaceStatus();
}

// Restarts the timer even in the middle of a highlight, so quick successive hits begin the swing
// again instead of queueing.
void RaceControl::highlightZombieCounter() {
    if (ZombieCounter) ZombieCounter->color = zw::Color::white();
    isHighlightingZombiesDown = true;
    highlightTimer_current = 0;
}

void RaceControl::updateCounter(float dt) {
    // Homers are added to the zombies here, so downing either kind changes the number and starts
    // the highlight.
    const std::int32_t n = ZombieControl::ZOMBIES_DOWN + ZombieControl::HOMERS_DOWN;
    if (n != ZombiesDown_previous) {
        highlightZombieCounter();
        ZombiesDown_previous = n;
    }
    if (ZombieCounter) ZombieCounter->text = std::to_string(n);
    if (!isHighlightingZombiesDown) return;
    highlightTimer_current += 2.0f * dt;
    // The timer gains 0.04 in a frame of 0.02 s. At 0.5 the label is halfway to red, at 1 it is at
    // the peak, and at 1.5 it is halfway back, if highlightTimerLimit lets it run that far.
    const float p = zw::pingPong(highlightTimer_current, 1.0f);
    if (ZombieCounter) {
        ZombieCounter->color = zw::Color::lerp(zw::Color::white(), zw::Color::red(), p);
        if (auto* rect = ZombieCounter->get<zw::UiRect>()) {
            rect->anchorMin = zw::Vec2::lerpUnclamped(kCounterMinRest, kCounterMinPeak, p);
            rect->anchorMax = zw::Vec2::lerpUnclamped(kCounterMaxRest, kCounterMaxPeak, p);
        }
    }
    if (highlightTimer_current >= highlightTimerLimit) isHighlightingZombiesDown = false;
}

void RaceControl::updateHomerSign(float dt) {
    // A homer downed while the sign is up leaves HomersDown_previous behind, so the sign comes
    // back on the update after it hides, once however many fell meanwhile.
    if (ZombieControl::HOMERS_DOWN != HomersDown_previous && !isHomerShown) {
        switchObject(HomerText, true);
        isHomerShown = true;
        homerSignCounter_current = 0;
        HomersDown_previous = ZombieControl::HOMERS_DOWN;
    } else if (isHomerShown) {
        homerSignCounter_current += dt * 1.2f;
        if (HomerText) {
            HomerText->color = zw::Color::lerp(kHomerDim, zw::Color::red(), zw::pingPong(homerSignCounter_current, 1.0f));
            // The size swings twice as fast as the colour: at timer 0.25 q is 0.5, at 0.5 it is 1
            // (the normal anchors), and at 1 it is back to 0 (the blink anchors), just as the
            // colour reaches full red.
            const float q = zw::pingPong(2.0f * homerSignCounter_current, 1.0f);
            if (auto* rect = HomerText->get<zw::UiRect>()) {
                rect->anchorMin = zw::Vec2::lerpUnclamped(HomerMinBlink, HomerMinNormal, q);
                rect->anchorMax = zw::Vec2::lerpUnclamped(HomerMaxBlink, HomerMaxNormal, q);
            }
        }
        // With the default limit of 1 and a rate of 1.2 the sign stays up for about 0.83 s.
        if (homerSignCounter_current >= homerSignCounterLimit) {
            isHomerShown = false;
            switchObject(HomerText, false);
        }
    }
}

void RaceControl::updateFader(float dt) {
    if (!fadeOut) return;
    // With no fader, or one without an image, the fade is given up for good, so later frames
    // return at the first test.
    if (!Fader) {
        fadeOut = false;
        return;
    }
    Fader->setActive(true);
    auto* image = Fader->get<zw::Image>();
    if (!image) {
        fadeOut = false;
        Fader->setActive(false);
        return;
    }
    // faderDampRef carries the speed of the change from one frame to the next and must not be
    // reset during the fade.
    const float a = zw::smoothDamp(image->color.a, 0.0f, faderDampRef, kFaderSmoothTime, dt);
    image->setAlpha(a);
    // The damping only creeps towards zero, so the fade ends once alpha is about 0.05: 0.05 gives
    // 0.5, which rounds to 0, while 0.06 gives 0.6, which rounds to 1 and goes on.
    if (zw::roundHalfEven(a * 10.0f) == 0.0f) {
        fadeOut = false;
        Fader->setActive(false);
    }
}

void RaceControl::updateNO2Button() {
    if (!BtnNO2) return;
    bool hasNO2 = false;
    // Both the upgrade and some remaining NO2 are needed, so the button goes away as soon as
    // NO2Time reaches zero.
    if (currentCar && currentCarPhysics)
        if (auto* upgrades = currentCar->get<CarUpgradeControl>())
            hasNO2 = upgrades->levelNO2 >= 1 && currentCarPhysics->NO2Time > 0;
    BtnNO2->setActive(hasNO2);
}

// Without a rigid body the speed reads 0, which counts as settled, so the race can still end.
float RaceControl::carSpeed() const {
    return currentCarRigidbody ? currentCarRigidbody->velocity().magnitude() : 0.0f;
}

bool RaceControl::raceEndsWith(const char* bigText, zw::Color colour) {
    show(RaceResultLabel, bigText, colour);
    switchObject(RaceResultLabel, true);
    return carSpeed() < kSettledSpeed;
}

void RaceControl::updateRaceStatus() {
    // An open menu comes before any result: no ending is examined and the wait for the result
    // screen stands still. The first update after it closes judges the race afresh.
    if (menuIsShown) {
        raceStatus = RaceStatus::Interrupted;
        return;
    }
    if (!currentCarPhysics) return;
    CarPhysicsControl& car = *currentCarPhysics;
    // Runs before the flags are read, so a car that has just fallen is treated as broken in this
    // same update.
    fellOffTheLevel(car);
    // Reaching the end counts even for a car that broke or overheated on the way.
    if (percentCompleted >= kCompletePercent) {
        car.LevelIsComplete = true;
        // Until the car is slow, only the big line shows and raceStatus keeps its earlier value.
        // If the car speeds up again, the wait already counted is kept, not restarted.
        if (!raceEndsWith("LEVEL COMPLETE!", zw::Color::green())) return;
        // Set before showRaceResults, which reads it to choose the buttons and the tips.
        raceStatus = RaceStatus::Complete;
        show(StatsRaceResult, "Level complete!", zw::Color::green());
        unlock();
        // Here on each update while the car stays slow: the early calls only add to the wait, and
        // later ones return at once when the screen is up.
        showRaceResults();
    } else if (car.isBroken) {
        if (!raceEndsWith("CAR IS BROKEN", zw::Color::red())) return;
        raceStatus = RaceStatus::Broken;
        show(StatsRaceResult, "Car is broken", zw::Color::red());
        showRaceResults();
    } else if (car.isOverheated) {
        if (!raceEndsWith("ENGINE IS OVERHEATED", zw::Color::red())) return;
        raceStatus = RaceStatus::Overheated;
        show(StatsRaceResult, "Car is overheated", zw::Color::red());
        showRaceResults();
    } else {
        raceStatus = RaceStatus::Ongoing;
    }
}

void RaceControl::fellOffTheLevel(CarPhysicsControl& car) {
    // A car thrown over the walls falls for ever and never slows below the finishing speed, so
    // the race would never end: far below the start it is out of the race, broken and stopped.
    if (!StartPosition || !currentCar || !currentCarRigidbody || car.isBroken) return;
    // With the start at y 10, a car at -39 is still in the race and one at -40 or lower is out.
    if (currentCar->transform().position().y > StartPosition->transform().position().y - kFellOffDepth) return;
    zw::log("RaceControl: the car fell off the level; it counts as broken");
    car.hp = 0;
    // This flag also makes the test at the top return on later frames, so the fall is logged once
    // while it stays set.
    car.isBroken = true;
    currentCarRigidbody->isKinematic = true;
}

void RaceControl::unlock() {
    // What this race opened for the first time, for the result screen.
    std::string opened;
    const auto tell = [&opened](const std::string& what) { opened += (opened.empty() ? "" : "   ") + what + " unlocked"; };
    if (const LevelInfo* level = levelInfo(LevelToUnlock)) {
        // Asked before the flag is set below, since afterwards a newly opened level looks like one
        // that was open all along.
        if (!*level->available) tell("Level " + std::to_string(LevelToUnlock));
        *level->available = true;
    }
    // A car by its CarType value; the first car is never locked, so 0 unlocks nothing.
    if (CarToUnlock >= 1)
        if (const CarInfo* car = carInfo(static_cast<CarType>(CarToUnlock))) {
            if (!*car->available) tell(car->name);
            *car->available = true;
        }
    unlockedNow = opened;
    if (UnlockedText) UnlockedText->text = opened;
}

// ---- wired operations ---------------------------------------------------------------------

void RaceControl::HideTips() {
    if (TipsPanel) TipsPanel->setActive(false);
}

// Touches neither the panel nor the clock; updateRaceStatus acts on the flag in its next run.
// Without a MenuPanel the flag stays false and the race is not interrupted.
void RaceControl::ShowMenu() {
    if (MenuPanel) menuIsShown = true;
}

void RaceControl::HideMenu() {
    if (MenuPanel) menuIsShown = false;
}

void RaceControl::reflect(zw::Reflect& r) {
    // Private run-time state such as raceStatus is not listed; it is read through the getters.
    ZW_FIELDS(r, LevelMultiplier, StartPosition, FinishPosition, TipsPanel, SaveController, UnlockedText,
              ZombieCounter, HomerText, HomerMinNormal, HomerMaxNormal, HomerMinBlink, HomerMaxBlink, Fader,
              StartPositionLabel, FinishPositionLabel, CurrentRaceProgressLabel, LastRaceProgressLabel,
              currentCar, RaceResultsPanel, MenuPanel, StatsRaceResult, StatsZombies, BestZombies,
              StatsHomers, BestHomers, StatsWoodenboxes, BestWoodenboxes, StatsArmyboxes, BestArmyboxes,
              StatsMetalboxes, BestMetalboxes, StatsCarLevelMultiplier, StatsLevelMultiplier,
              StatsMoneyEarned, TextZombiePrice, TextHomersPrice, TextWoodenBoxesPrice, TextArmyBoxesPrice,
              TextMetalBoxesPrice, RaceResultLabel, CarNameText, LevelNameText, LevelName, PriceZombies,
              PriceHomers, PriceWoodenBoxes, PriceArmyBoxes, PriceMetalBoxes, BtnNextLevel, BtnToGarage,
              BtnNO2, LevelToUnlock, CarToUnlock, percentCompleted, ObjectClipping, TerrainClipping,
              zombieObjetcs, trackObjects, terrains, highlightTimerLimit, homerSignCounterLimit);
    ZW_METHODS(r, RaceControl, HideTips, ShowMenu, HideMenu);
}
