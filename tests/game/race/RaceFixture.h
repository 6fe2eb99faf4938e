// The vehicle tests' headless world (real Bullet, null sound and rendering), plus the pieces of
// a level the race tests build: a "sled" car, zombies, boxes, barrels, fences and templates.
#pragma once

#include "../vehicle/VehicleFixture.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/render/Animator.h"
#include "engine/sound/SoundSource.h"
#include "game/common/Enums.h"
#include "game/race/BoxControl.h"
#include "game/race/RaceControl.h"
#include "game/race/ZombieControl.h"

namespace race_test {

class RaceTest : public vehicle_test::VehicleTest {
protected:
    static constexpr float kStep = 0.02f; // one physics step per frame

    RaceTest() {
        ZombieControl::ZOMBIES_DOWN = ZombieControl::HOMERS_DOWN = 0;
        BoxControl::WOODEN_BOXES_DOWN = BoxControl::ARMY_BOXES_DOWN = BoxControl::METAL_BOXES_DOWN = 0;
        // As in the level scenes: what is down no longer meets the car.
        zw::CollisionMatrix m;
        m.set(0, 10, false);
        m.set(0, 11, false);
        m.set(10, 11, false);
        physics.setCollisionMatrix(m);
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) world.frame(kStep);
    }

    // A car that glides along +z without gravity or wheels: a 1×1×1 box tagged "Car" at y = 1
    // with its simulation (for hp and velocityDrop). `twoColliders` adds a second collider
    // to the car, so one touch arrives twice.
    struct Sled {
        zw::SceneObject* root;
        zw::RigidBody* body;
        CarPhysicsControl* sim;
    };
    Sled sled(float z, bool twoColliders = false) {
        zw::SceneObject& root = world.create("Sled");
        root.setTag("Car");
        root.transform().setPosition({0, 1, z});
        auto& body = root.add<zw::RigidBody>();
        body.mass = 1000;
        body.useGravity = false;
        root.add<zw::Collider>();
        if (twoColliders) {
            auto& nose = root.add<zw::Collider>();
            nose.size = zw::Vec3{0.8f, 0.8f, 0.8f};
            nose.center = zw::Vec3{0, 0, 0.1f}; // same front face: both enter in one step
        }
        auto& sim = root.add<CarPhysicsControl>();
        sim.maxHp = 10;
        sim.maxVelocity = 50;
        sim.maxTimeBeforeBurnout = 100;
        return {&root, &body, &sim};
    }
    // Starts the world, then sets the sled going.
    void launch(Sled& s, float speed) {
        steps(1);
        s.body->setVelocity({0, 0, speed});
    }

    // Steps until `done` holds (at most `limit` steps); the sled's speed just before that step.
    template <class F>
    float speedBefore(Sled& s, F done, int limit = 100) {
        float before = 0;
        for (int i = 0; i < limit && !done(); ++i) {
            before = s.body->velocity().magnitude();
            steps(1);
        }
        return before;
    }

    // The race controller's object; its RaceControl stays off so it runs no start step.
    RaceControl& raceController() {
        zw::SceneObject& o = world.create("RaceController");
        auto& rc = o.add<RaceControl>();
        rc.setEnabled(false);
        return rc;
    }

    // A zombie: trigger box of 1×2×1 on its own object with an animator and a sound source,
    // and one body part (own kinematic body and collider) high above the sled's path.
    struct Zombie {
        zw::SceneObject* root;
        ZombieControl* control;
        zw::SceneObject* part;
    };
    Zombie zombie(const zw::Vec3& at, bool homer = false) {
        zw::SceneObject& root = world.create("Zombie");
        root.setTag("Zombie");
        root.transform().setPosition(at);
        root.add<zw::Collider>().size = zw::Vec3{1, 2, 1};
        root.add<zw::Animator>();
        root.add<zw::SoundSource>();
        zw::SceneObject& part = world.create("Head", &root);
        part.transform().setLocalPosition({0, 4, 0});
        part.add<zw::RigidBody>();
        part.add<zw::Collider>().size = zw::Vec3{0.4f, 0.4f, 0.4f};
        auto& zc = root.add<ZombieControl>();
        zc.isHomer = homer;
        return {&root, &zc, &part};
    }

    // A template (never live) with a sound source, for broken boxes and explosions.
    zw::SceneObject& soundingTemplate(const std::string& name) {
        zw::SceneObject& t = world.build(name, nullptr, zw::World::Build::Template);
        t.add<zw::SoundSource>();
        return t;
    }

    BoxControl& box(const zw::Vec3& at, BoxType type, zw::SceneObject* broken) {
        zw::SceneObject& o = world.create("Box");
        o.setTag("Box");
        o.transform().setPosition(at);
        o.add<zw::Collider>().isTrigger = true;
        auto& b = o.add<BoxControl>();
        b.boxType = type;
        b.brokenOne = broken;
        return b;
    }

    // Copies of a template alive now, by name.
    int live(const std::string& name) {
        int n = 0;
        for (zw::SceneObject* r : world.roots())
            if (r->name() == name && !r->isTemplate() && !r->destroying()) ++n;
        return n;
    }

    // How many random draws the world has made, if it made no more than `limit`.
    int drawsSoFar(int limit = 30) {
        zw::Random probe = world.random();
        const float next = probe.value();
        zw::Random fresh;
        for (int i = 0; i <= limit; ++i) {
            zw::Random copy = fresh;
            if (copy.value() == next) return i;
            fresh.value();
        }
        return -1;
    }
};

} // namespace race_test
