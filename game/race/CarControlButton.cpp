/*
 * Turns presses on a screen button into held flags on the driven car's input. Pointer down and up
 * both go through setFlag, which asks the race controller for the car each time, so the button
 * follows a car that appears late or is replaced. The NO2 button also checks the car's physics
 * every frame to know when to leave.
 */
#include "game/race/CarControlButton.h"

#include "game/race/RaceControl.h"
#include "game/vehicle/CarInputControl.h"
#include "game/vehicle/CarPhysicsControl.h"

namespace {

RaceControl* raceOf(const zw::Ref<zw::SceneObject>& holder) {
    return holder ? holder->get<RaceControl>() : nullptr;
}

} // namespace

void CarControlButton::setFlag(bool held) {
    RaceControl* race = raceOf(raceController);
    if (!race || !race->currentCar) return; // no car yet: nothing to drive
    currentCar = race->currentCar;
    auto* input = currentCar->get<CarInputControl>();
    if (!input) return;
    switch (carControlType) {
    case CarControl::Gas: input->MOBILE_BUTTON_isGas = held; break;
    case CarControl::Break: input->MOBILE_BUTTON_isBrake = held; break;
    case CarControl::Right: input->MOBILE_BUTTON_isSteerRight = held; break;
    case CarControl::Left: input->MOBILE_BUTTON_isSteerLeft = held; break;
    case CarControl::NO2: input->MOBILE_BUTTON_isNO2 = held; break;
    }
}

void CarControlButton::onUpdate() {
    if (carControlType != CarControl::NO2) return;
    RaceControl* race = raceOf(raceController);
    if (!race || !race->currentCar) return;
    currentCar = race->currentCar;
    auto* physics = currentCar->get<CarPhysicsControl>();
    // A car without the physics component leaves the button in place; only one that reports no NO2
    // removes it.
    if (!physics || physics->NO2isEquipped) return;
    // The flag goes first: a button switched off under the finger never hears its pointer-up.
    if (auto* input = currentCar->get<CarInputControl>()) input->MOBILE_BUTTON_isNO2 = false;
    object().setActive(false);
}

void CarControlButton::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, carControlType, raceController);
}
