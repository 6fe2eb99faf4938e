// One on-screen driving button (gas, reverse, right, left, NO2): while a finger or the mouse
// is held on it, the matching MOBILE_BUTTON_ flag of the driven car's input is set. The NO2
// button takes itself away for good once the car has no NO2.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class CarControlButton : public zw::Component {
    ZW_COMPONENT(CarControlButton)
public:
    enum class CarControl : std::int32_t { Gas = 0, Break = 1, Right = 2, Left = 3, NO2 = 4 };

    CarControl carControlType = CarControl::Gas;
    zw::Ref<zw::SceneObject> raceController; // carries the level's RaceControl
private:
    zw::Ref<zw::SceneObject> currentCar; // the car last taken from the race controller

public:
    void onPointerDown(const zw::Pointer&) override { setFlag(true); }
    void onPointerUp(const zw::Pointer&) override { setFlag(false); }
    void onUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    void setFlag(bool held);
};
