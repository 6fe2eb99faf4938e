/*
 * Swaps a box for its broken copy when something tagged Car meets it, whether as a trigger or as a
 * solid contact. Both callbacks end in brakeTheBox, which can also be called directly and works
 * once.
 */
#include "game/race/BrakeBox.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"

namespace {
constexpr float kBrokenBoxLifetime = 5.0f; // seconds
}

void BrakeBox::onTriggerEnter(zw::Collider& other) { touchedBy(other.object()); }
void BrakeBox::onCollisionEnter(const zw::Contact& contact) { touchedBy(contact.otherObject()); }

void BrakeBox::touchedBy(zw::SceneObject& other) {
    if (other.hasTag("Car")) brakeTheBox();
}

void BrakeBox::brakeTheBox() {
    if (broken) return;
    // Guards direct calls too, so no second copy is spawned while the box awaits removal.
    broken = true;
    zw::SceneObject* copy = nullptr;
    if (brokenBox) copy = &world().spawn(*brokenBox, transform().position(), transform().rotation());
    else zw::log("BrakeBox on " + object().name() + ": no brokenBox template; the box just vanishes");
    world().destroy(object());
    if (copy) world().destroyAfter(*copy, kBrokenBoxLifetime);
}

void BrakeBox::reflect(zw::Reflect& r) {
    r.field("brokenBox", brokenBox);
}
