/*
 * Breaks a counted box, either on a car's touch or through BrakeTheBox. Both paths check isHit,
 * call breakApart to count and replace the box, and end in finish, which sets isHit; only the
 * car's path takes hit points and speed in between.
 */
#include "game/race/BoxControl.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/race/TrackSound.h"
#include "game/vehicle/CarPhysicsControl.h"

namespace {

constexpr float kBrokenCopyRise = 0.5f;     // world units above the box
constexpr float kBrokenCopyLifetime = 2.0f; // seconds

} // namespace

void BoxControl::onTriggerEnter(zw::Collider& other) {
    zw::SceneObject& car = other.object();
    if (!car.hasTag("Car") || isHit) return;
    zw::SceneObject* copy = breakApart();
    if (auto* sim = car.get<CarPhysicsControl>()) {
        sim->hp -= Damage; // the car clamps at 0 and breaks down itself
        // The factor is the share of speed kept: with VelocityDrop 0.1, a velocityDrop of 50 gives
        // 0.95 and 100 gives 0.9.
        slowCar(car.get<zw::RigidBody>(), 1.0f - VelocityDrop * sim->velocityDrop / 100.0f);
    }
    finish(copy);
}

void BoxControl::BrakeTheBox() {
    if (isHit) return;
    finish(breakApart());
}

zw::SceneObject* BoxControl::breakApart() {
    switch (boxType) {
    case BoxType::wooden: ++WOODEN_BOXES_DOWN; break;
    case BoxType::army: ++ARMY_BOXES_DOWN; break;
    case BoxType::metal: ++METAL_BOXES_DOWN; break;
    }
    zw::SceneObject* copy = nullptr;
    if (brokenOne) {
        const zw::Vec3 at = transform().position() + zw::Vec3{0, kBrokenCopyRise, 0};
        copy = &world().spawn(*brokenOne, at, transform().rotation());
    } else {
        zw::log("BoxControl on " + object().name() + ": no brokenOne template; the box just vanishes");
    }
    world().destroy(object());
    // The sound plays from the copy, since the box itself is being destroyed; without a copy the
    // reference is cleared.
    soundOnBrake = copy ? copy->get<zw::SoundSource>() : nullptr;
    playWithVariation(soundOnBrake.get(), world().random(), 0.1f, 0.2f);
    return copy;
}

void BoxControl::finish(zw::SceneObject* copy) {
    object().setLayer(kKnockedDownLayer);
    // Set on both paths, so a later touch or blast neither counts the box again nor spawns a
    // second copy.
    isHit = true;
    if (copy) world().destroyAfter(*copy, kBrokenCopyLifetime);
}

void BoxControl::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, boxType, brokenOne, soundOnBrake, isHit, Damage, VelocityDrop);
}
