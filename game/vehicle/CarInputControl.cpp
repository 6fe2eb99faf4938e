/*
 * Combines the keyboard and the on-screen buttons into five flags, recomputed from scratch on each
 * merge. A value written straight into a merged flag therefore lasts only until the next merge;
 * other input sources have to go through the MOBILE_BUTTON_ flags.
 */
#include "game/vehicle/CarInputControl.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

void CarInputControl::merge() {
    const zw::Input& in = zw::Input::of(world());
    // Opposite inputs are not resolved here: Up and Down together set both isGas and isBrake, and
    // CarPhysicsControl then tests gas first.
    isGas = in.held(zw::Key::Up) || MOBILE_BUTTON_isGas;
    isBrake = in.held(zw::Key::Down) || MOBILE_BUTTON_isBrake;
    isSteerLeft = in.held(zw::Key::Left) || MOBILE_BUTTON_isSteerLeft;
    isSteerRight = in.held(zw::Key::Right) || MOBILE_BUTTON_isSteerRight;
    isNO2 = in.held(zw::Key::Space) || MOBILE_BUTTON_isNO2;
}

void CarInputControl::onUpdate() { merge(); }

void CarInputControl::reflect(zw::Reflect& r) {
    r.field("isGas", isGas);
    r.field("isBrake", isBrake);
    r.field("isSteerLeft", isSteerLeft);
    r.field("isSteerRight", isSteerRight);
    r.field("isNO2", isNO2);
    r.field("MOBILE_BUTTON_isGas", MOBILE_BUTTON_isGas);
    r.field("MOBILE_BUTTON_isBrake", MOBILE_BUTTON_isBrake);
    r.field("MOBILE_BUTTON_isSteerLeft", MOBILE_BUTTON_isSteerLeft);
    r.field("MOBILE_BUTTON_isSteerRight", MOBILE_BUTTON_isSteerRight);
    r.field("MOBILE_BUTTON_isNO2", MOBILE_BUTTON_isNO2);
    r.field("KeyboardControl", KeyboardControl);
}
