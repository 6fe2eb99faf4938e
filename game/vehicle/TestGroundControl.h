// The test ground's helper: keys 1 to 5 swap the driven car for a fresh copy of one of the five
// car templates at the start, switched on for driving the way a race does it, and a camera
// follows whichever car is there from behind and above, along the track. Escape leaves for
// BackScene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class TestGroundControl : public zw::Component {
    ZW_COMPONENT(TestGroundControl)
public:
    std::vector<zw::Ref<zw::SceneObject>> Cars; // car templates for keys 1, 2, ...
    zw::Ref<zw::SceneObject> StartPosition;     // where a swapped-in car appears
    zw::Ref<zw::SceneObject> FollowCamera;      // the camera object that follows the car
    float FollowSmoothTime = 0.12f;             // seconds the camera lags behind
    std::string BackScene = "Splash";           // where Escape leads; empty: Escape does nothing

    // Replaces the car on the ground by a copy of Cars[index]; false when there is none.
    bool SwapCar(std::int32_t index);
    // The car being driven (the first active object tagged "Car"), or null.
    zw::SceneObject* currentCar() const;

    void onUpdate() override;
    void onLateUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    bool placed_ = false;
};
