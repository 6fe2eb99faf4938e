// Rear lights: brake lights while reverse is held and the car still rolls forward (or stands),
// reversing lights while it rolls backwards with reverse held, dark otherwise. The same light
// models serve both; the choice swaps their material every frame.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"

class CarInputControl;
class CarPhysicsControl;

class CarLightsControl : public zw::Component {
    ZW_COMPONENT(CarLightsControl)
public:
    std::vector<zw::Ref<zw::SceneObject>> BackLights; // rear light models, each with a renderer
    zw::Asset<zw::Material> StopLightMaterial;         // brake lights on
    zw::Asset<zw::Material> BackLightMaterial;         // reversing lights on
    zw::Asset<zw::Material> DisabledLightMaterial;     // lights off

    void onUpdate() override;
    void reflect(zw::Reflect& r) override;

    // This frame's choice, for tests and the state dump.
    bool stopLit() const { return stopLightsAreLit; }
    bool backLit() const { return backLightsAreLit; }
    bool disabled() const { return backLightsDisabled; }

private:
    void paint(const zw::Asset<zw::Material>& m);

    bool stopLightsAreLit = false;
    bool backLightsAreLit = false;
    bool backLightsDisabled = false;
    zw::Ref<CarInputControl> carInputControl;
    zw::Ref<CarPhysicsControl> carPhysicsControl;
};
