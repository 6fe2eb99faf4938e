/*
 * Rebuilds the five driving flags from scratch every frame, joining each bound control with its
 * on-screen button by a plain OR. Neither source can cancel the other.
 */
#include "game/vehicle/CarInputControl.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/common/ControlBindings.h"

void CarInputControl::merge() {
    const zw::Input& in = zw::Input::of(world());
    using A = ControlAction;
    // A value written straight to a merged flag lasts only until the next merge; lasting input has
    // to come through the MOBILE_BUTTON_ flags.
    isGas = ControlBindings::held(in, A::Gas) || MOBILE_BUTTON_isGas;
    isBrake = ControlBindings::held(in, A::Reverse) || MOBILE_BUTTON_isBrake;
    isSteerLeft = ControlBindings::held(in, A::SteerLeft) || MOBILE_BUTTON_isSteerLeft;
    isSteerRight = ControlBindings::held(in, A::SteerRight) || MOBILE_BUTTON_isSteerRight;
    isNO2 = ControlBindings::held(in, A::NO2) || MOBILE_BUTTON_isNO2;
}

void CarInputControl::onUpdate() { merge(); }

void CarInputControl::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, isGas, isBrake, isSteerLeft, isSteerRight, isNO2, MOBILE_BUTTON_isGas, MOBILE_BUTTON_isBrake,
              MOBILE_BUTTON_isSteerLeft, MOBILE_BUTTON_isSteerRight, MOBILE_BUTTON_isNO2, KeyboardControl);
}
