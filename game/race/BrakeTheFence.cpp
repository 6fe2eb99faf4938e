/*
 * Turns a standing fence panel into a loose physics body at the car's first touch, by trigger or
 * by solid contact, and schedules its removal.
 */
#include "game/race/BrakeTheFence.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"

namespace {
constexpr float kLooseLifetime = 5.0f; // seconds
}

void BrakeTheFence::onTriggerEnter(zw::Collider& other) { touchedBy(other.object()); }
void BrakeTheFence::onCollisionEnter(const zw::Contact& contact) { touchedBy(contact.otherObject()); }

void BrakeTheFence::touchedBy(zw::SceneObject& other) {
    if (!other.hasTag("Car") || isLoose) return;
    isLoose = true;
    if (!get<zw::RigidBody>()) object().add<zw::RigidBody>();
    // A trigger only reports overlaps; as a solid collider the loose panel can hit things.
    if (auto* panel = get<zw::Collider>()) panel->isTrigger = false;
    world().destroyAfter(object(), kLooseLifetime);
}
