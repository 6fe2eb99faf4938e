/*
 * Caches the body at start, then pushes it on each physics step.
 */
#include "game/vehicle/PlayerControl.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

void PlayerControl::onStart() { rb = get<zw::RigidBody>(); }

void PlayerControl::onPhysicsStep() {
    if (!rb) return;
    zw::Input& in = zw::Input::of(world());
    const float h = in.axis("Horizontal");
    const float v = in.axis("Vertical");
    // Both axes are negated: Horizontal 0.5 at speed 100 gives -50 on x.
    rb->addForce(zw::Vec3{-h * speed, -gravity, -v * speed}, zw::ForceMode::Force);
}

void PlayerControl::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, speed, gravity);
}
