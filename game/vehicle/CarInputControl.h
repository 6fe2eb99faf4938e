// The driver's five held-state flags, merged every frame from the player's keys and controller
// controls for them (ControlBindings: the arrow keys and Space unless rebound) and from the
// on-screen driving buttons (which write the MOBILE_BUTTON_ flags). No edges, no repeat.
#pragma once

#include "engine/core/Component.h"

class CarInputControl : public zw::Component {
    ZW_COMPONENT(CarInputControl)
public:
    // The flags are merged before the car simulation (0) reads them in the same frame, whatever
    // the order of the components on the car.
    static constexpr int executionOrder = -50;

    bool isGas = false;        // gas held (merged)
    bool isBrake = false;      // reverse held (merged): the car drives backwards with it
    bool isSteerLeft = false;  // steer left held (merged)
    bool isSteerRight = false; // steer right held (merged)
    bool isNO2 = false;        // NO2 held (merged)
    bool MOBILE_BUTTON_isGas = false;
    bool MOBILE_BUTTON_isBrake = false;
    bool MOBILE_BUTTON_isSteerLeft = false;
    bool MOBILE_BUTTON_isSteerRight = false;
    bool MOBILE_BUTTON_isNO2 = false;
    bool KeyboardControl = true; // kept for the scene files; keys always count

    // Merges keys, controllers and buttons into the five flags (a held key or control wins,
    // else the button's flag).
    void merge();

    void onUpdate() override;
    void reflect(zw::Reflect& r) override;
};
