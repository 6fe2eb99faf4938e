/*
 * Picks one of three rear light states each frame from the reverse flag and the body's velocity,
 * then paints its material on the renderers under BackLights. The choice is also kept in three
 * flags for the accessors.
 */
#include "game/vehicle/CarLightsControl.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/CarInputControl.h"
#include "game/vehicle/CarPhysicsControl.h"

void CarLightsControl::paint(const zw::Asset<zw::Material>& m) {
    for (const auto& light : BackLights) {
        if (!light) continue;
        for (zw::MeshRenderer* r : light->getAllInChildren<zw::MeshRenderer>(true)) r->setMaterial(m);
    }
}

void CarLightsControl::onUpdate() {
    // Looked up afresh every frame: the car's components may arrive or go while it lives.
    carInputControl = get<CarInputControl>();
    carPhysicsControl = get<CarPhysicsControl>();
    // Leaving before the reset keeps the last flags and materials when a part is missing.
    if (!carInputControl || !carPhysicsControl || !carPhysicsControl->carRigidbody) return;

    // This is velocity along world z, not the car's own forward axis.
    const float forwardVelocity = carPhysicsControl->carRigidbody->velocity().z;
    stopLightsAreLit = backLightsAreLit = backLightsDisabled = false;
    // With reverse held, 3 or 0 gives brake lights and -3 gives reversing lights.
    if (carInputControl->isBrake && forwardVelocity >= 0) {
        stopLightsAreLit = true;
    } else if (carInputControl->isBrake && forwardVelocity < 0) {
        backLightsAreLit = true;
        paint(BackLightMaterial);
    } else {
        backLightsDisabled = true;
    }
    if (stopLightsAreLit) paint(StopLightMaterial);
    if (backLightsDisabled) paint(DisabledLightMaterial);
}

void CarLightsControl::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, BackLights, StopLightMaterial, BackLightMaterial, DisabledLightMaterial);
}
