// The test ground's helper: keys 1, 2, … (one for each car of Cars, up to 9) swap the driven
// car for a fresh copy of that template at the start, switched on for driving the way a race
// does it, and a camera follows whichever car is there from behind and above, along the
// track. Escape leaves for BackScene. Every car here, the scene's own included, has NO2 fitted
// at least at NO2Level, so Space has something to fire; the player's saved levels are not changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class TestGroundControl : public zw::Component {
    ZW_COMPONENT(TestGroundControl)
public:
    // Starts before the scene's car fits its upgrades, so the NO2 fitting reaches that car too.
    static constexpr int executionOrder = -200;

    std::vector<zw::Ref<zw::SceneObject>> Cars; // car templates for keys 1, 2, ...
    zw::Ref<zw::SceneObject> StartPosition;     // where a swapped-in car appears
    zw::Ref<zw::SceneObject> FollowCamera;      // the camera object that follows the car
    float FollowSmoothTime = 0.12f;             // seconds the camera lags behind
    std::string BackScene = "Menu";             // where Escape leads (the menu its extras came from); empty: Escape does nothing
    std::int32_t NO2Level = 1;                  // least NO2 level of a car here; 0 fits nothing

    // Replaces the car on the ground by a copy of Cars[index]; false when there is none.
    bool SwapCar(std::int32_t index);
    // The car being driven: the scene's car tagged "Car" until the first swap, then the last
    // one swapped in; null once it is gone.
    zw::SceneObject* currentCar() const;

    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    void fitForTrial(zw::SceneObject& car) const;

    zw::Ref<zw::SceneObject> car_;
    bool placed_ = false;
};
