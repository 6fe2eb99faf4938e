// The car's overheating fire and smoke; CarPhysicsControl switches them on and off.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class CarParticlesControl : public zw::Component {
    ZW_COMPONENT(CarParticlesControl)
public:
    zw::Ref<zw::SceneObject> OverheatingFire;
    zw::Ref<zw::SceneObject> OverheatingSmoke;

    void reflect(zw::Reflect& r) override;
};
