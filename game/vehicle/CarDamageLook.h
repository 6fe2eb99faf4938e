// The car shows its damage as its hit points fall: smoke below `smokeBelow` of its hit points,
// sparks and fire below `fireBelow`, and loose panels (hidden parts of the template, shown in
// turn as the hit points cross `panelsBelow`) that shake with the speed. Only in a race: a car
// on the garage stand is as new.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"

class CarPhysicsControl;

class CarDamageLook : public zw::Component {
    ZW_COMPONENT(CarDamageLook)
public:
    zw::Ref<zw::SceneObject> smoke;
    zw::Ref<zw::SceneObject> sparks;
    zw::Ref<zw::SceneObject> fire;
    std::vector<zw::Ref<zw::SceneObject>> loosePanels;
    std::vector<float> panelsBelow{0.5f, 0.25f}; // by panel, as fractions of the hit points
    float smokeBelow = 0.5f;
    float fireBelow = 0.25f;
    float panelShake = 6; // degrees at full speed

    // How damaged the car looks for a fraction of its hit points left: 0 as new … 3 smoke,
    // sparks and fire.
    struct Look {
        bool smoke = false, sparks = false, fire = false;
        int panels = 0;
    };
    Look lookFor(float hpFraction) const;

    void onStart() override;
    void onUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    zw::Ref<CarPhysicsControl> car_;
    std::vector<zw::Quat> panelRest_; // each panel's own turn, shaken about
};
