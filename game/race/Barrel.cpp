/*
 * Bursts a barrel on the first touch of a car: it spawns the effect and its sound, passes the
 * blast to the boxes and zombies in range, then schedules the effect's removal and destroys the
 * barrel.
 */
#include "game/race/Barrel.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/race/BoxControl.h"
#include "game/race/TrackSound.h"
#include "game/race/ZombieControl.h"

namespace {
constexpr float kEffectLifetime = 3.0f; // seconds
}

void Barrel::onTriggerEnter(zw::Collider& other) {
    // The flag is set before anything else happens, so a repeated trigger stops here.
    if (!other.object().hasTag("Car") || exploded) return;
    exploded = true;
    const zw::Vec3 centre = transform().position();
    zw::SceneObject* effect = nullptr;
    if (ExplosionEffect) {
        effect = &world().spawn(*ExplosionEffect, centre, transform().rotation());
        // The sound source is taken from the spawned copy, which outlives the barrel by the
        // effect's lifetime.
        soundOnBrake = effect->get<zw::SoundSource>();
        playWithVariation(soundOnBrake.get(), world().random(), 0.5f, 0.8f);
    } else {
        zw::log("Barrel on " + object().name() + ": no ExplosionEffect template; it bursts unseen");
    }
    if (zw::PhysicsWorld* physics = zw::PhysicsWorld::of(world())) {
        // The blast acts through the box and zombie components only: no push, no damage.
        for (zw::Collider* c : physics->overlapSphere(centre, radius)) {
            // A box met through several colliders still counts once, because BrakeTheBox returns
            // when isHit is set.
            zw::SceneObject& hit = c->object();
            if (hit.hasTag("Box"))
                if (auto* box = hit.get<BoxControl>()) box->BrakeTheBox();
            if (hit.hasTag("Zombie"))
                if (auto* zombie = hit.get<ZombieControl>()) zombie->KillZombie();
        }
    }
    if (effect) world().destroyAfter(*effect, kEffectLifetime);
    world().destroy(object());
}

void Barrel::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, ExplosionEffect, radius, soundOnBrake);
}
