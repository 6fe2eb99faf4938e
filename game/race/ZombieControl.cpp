#include "game/race/ZombieControl.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/race/RaceControl.h"
#include "game/race/TrackSound.h"
#include "game/vehicle/CarPhysicsControl.h"

namespace {

// Share of the car's speed a zombie takes at a full velocityDrop of 100 (the car keeps 80 %).
constexpr float kZombieSpeedLoss = 0.2f;
constexpr float kLifetimeAfterFall = 3.0f; // seconds
constexpr float kFadeTime = 0.6f;          // of those, spent shrinking away

} // namespace

void ZombieControl::onStart() {
    // Without the controller the zombie still falls and counts; it is just not in the list.
    if (zw::SceneObject* race = world().find("RaceController")) {
        if (auto* control = race->get<RaceControl>()) control->zombieObjetcs.emplace_back(object());
        else zw::log("ZombieControl on " + object().name() + ": RaceController carries no RaceControl");
    } else {
        zw::log("ZombieControl on " + object().name() + ": no RaceController in the scene; culling will not see it");
    }
    anim = get<zw::Animator>();
    // Standing, the parts follow the animation and only report contacts.
    for (zw::RigidBody* b : object().getAllInChildren<zw::RigidBody>()) b->isKinematic = true;
    for (zw::Collider* c : object().getAllInChildren<zw::Collider>()) c->isTrigger = true;
}

void ZombieControl::onTriggerEnter(zw::Collider& other) {
    zw::SceneObject& car = other.object();
    // Several parts can report the same car, so contacts after the first are ignored and the
    // zombie counts once.
    if (!car.hasTag("Car") || isPlayed) return;
    fall();
    // A velocityDrop of 50 gives 1 - 0.2 * 50 / 100 = 0.9, so the car keeps 90 % of its velocity.
    // A car without CarPhysicsControl is not slowed.
    if (auto* sim = car.get<CarPhysicsControl>())
        slowCar(car.get<zw::RigidBody>(), 1.0f - kZombieSpeedLoss * sim->velocityDrop / 100.0f);
    settle();
}

void ZombieControl::KillZombie() {
    if (isPlayed) return;
    fall();
    settle();
}

void ZombieControl::fall() {
    if (isHomer) ++HOMERS_DOWN;
    else ++ZOMBIES_DOWN;
    // The animator stops before the parts are handed to physics, so that the two do not both move
    // them.
    if (anim) anim->setEnabled(false);
    for (zw::RigidBody* b : object().getAllInChildren<zw::RigidBody>()) b->isKinematic = false;
    for (zw::Collider* c : object().getAllInChildren<zw::Collider>()) c->isTrigger = false;
    isPlayed = true;
}

void ZombieControl::settle() {
    soundOnBrake = get<zw::SoundSource>();
    playWithVariation(soundOnBrake.get(), world().random(), 0.1f, 0.2f);
    // Every part goes down with it (a limb left on the car's layer would ride on the bonnet), and
    // shrinks out of sight in its last moments rather than vanishing at once.
    becomeDebris(object(), kLifetimeAfterFall, kFadeTime);
    zw::RigidBody* body = get<zw::RigidBody>();
    if (!body) body = &object().add<zw::RigidBody>();
    body->mass = Weight;
    if (auto* own = get<zw::Collider>()) own->isTrigger = false;
    world().destroyAfter(object(), kLifetimeAfterFall);
}

void ZombieControl::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, anim, Weight, isPlayed, isHomer, soundOnBrake);
}
