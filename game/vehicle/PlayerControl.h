// A test body pushed by the "Horizontal" and "Vertical" axes, with a constant downward push.
// Works per physics step, with plain (mass-dependent) forces.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/RigidBody.h"

class PlayerControl : public zw::Component {
    ZW_COMPONENT(PlayerControl)
public:
    float speed = 100; // N per unit of axis
    float gravity = 5; // N straight down, every step

    void onStart() override;
    void onPhysicsStep() override;
    void reflect(zw::Reflect& r) override;

private:
    zw::Ref<zw::RigidBody> rb;
};
