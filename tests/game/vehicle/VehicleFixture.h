// The game's own headless world (input held from code, null sound and rendering) on the real
// assets, and builders for the small scenes the vehicle tests need.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/WorldAssembly.h"
#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInputBackend.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/sound/SoundSystem.h"
#include "game/vehicle/CarInputControl.h"
#include "game/vehicle/CarParticlesControl.h"
#include "game/vehicle/CarPhysicsControl.h"
#include "game/register.h"

namespace vehicle_test {

inline void registerAllOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    zw::Assets::setRoot(ZEDWAY_ASSETS_DIR);
    zw::registerEngineTypes(zw::TypeRegistry::global());
    registerGameTypes(zw::TypeRegistry::global());
}

class VehicleTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    VehicleTest() { registerAllOnce(); }

    zw::ScriptedInputBackend* keys = nullptr;
    zw::GameWorld game{options()};
    zw::World& world = game.world();
    zw::Input& input = game.input();
    zw::PhysicsWorld& physics = game.physics();
    zw::SoundSystem& sound = game.sound();
    zw::RenderSystem& render = game.render();
    zw::SceneManager& scenes = game.scenes();

    zw::WorldOptions options() {
        auto b = std::make_unique<zw::ScriptedInputBackend>();
        keys = b.get();
        zw::WorldOptions o;
        o.assetsDir = ZEDWAY_ASSETS_DIR;
        o.input = std::move(b);
        return o;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(kDt);
    }
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }

    // A flat static ground, top at y = 0, from z = zFrom to zTo in 100-unit triangle-mesh tiles.
    void ground(float zFrom = -100, float zTo = 2000, float halfWidth = 60) {
        for (float z0 = zFrom; z0 < zTo; z0 += 100) {
            zw::SceneObject& g = world.create("Ground");
            auto& c = g.add<zw::Collider>();
            c.shape = zw::ColliderShape::Mesh;
            const float z1 = std::min(z0 + 100, zTo);
            c.vertices = {{-halfWidth, 0, z0}, {halfWidth, 0, z0}, {-halfWidth, 0, z1}, {halfWidth, 0, z1}};
            c.triangles = {0, 2, 1, 1, 2, 3};
        }
    }

    // One of the five car templates of the game (cars/AClass, ...), spawned at `pos`.
    zw::SceneObject& spawnCar(const std::string& path, const zw::Vec3& pos = {0, 0.05f, 0}) {
        std::string err;
        zw::SceneObject* original = scenes.templateRoot(world, path, &err);
        EXPECT_NE(original, nullptr) << err;
        if (!original) throw std::runtime_error(err);
        return world.spawn(*original, pos, zw::Quat{});
    }

    // The smallest car the simulation runs on: a 1000 kg box on four ray-cast wheels, with the
    // input, particles and simulation components. Its values are set by the caller.
    // `simulationFirst` puts the simulation before the input on the object, as a template whose
    // entries come in the other order would.
    struct MiniCar {
        zw::SceneObject* root;
        CarPhysicsControl* sim;
        CarInputControl* in;
        zw::RigidBody* body;
        zw::PhysicsWheel* wheels[4]; // FL, FR, RL, RR
    };
    MiniCar miniCar(const zw::Vec3& pos = {0, 0.05f, 0}, bool simulationFirst = false) {
        MiniCar m{};
        zw::SceneObject& root = world.create("MiniCar");
        root.setTag("Car");
        root.transform().setPosition(pos);
        m.root = &root;
        m.body = &root.add<zw::RigidBody>();
        m.body->mass = 1000;
        auto& col = root.add<zw::Collider>();
        col.size = {1.6f, 0.5f, 3.6f};
        col.center = {0, 0.6f, 0};
        const zw::Vec3 mounts[4] = {{-0.7f, 0.45f, 1.2f}, {0.7f, 0.45f, 1.2f}, {-0.7f, 0.45f, -1.2f}, {0.7f, 0.45f, -1.2f}};
        const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
        for (int i = 0; i < 4; ++i) {
            zw::SceneObject& w = world.create(names[i], &root);
            w.transform().setLocalPosition(mounts[i]);
            auto& pw = w.add<zw::PhysicsWheel>();
            pw.radius = 0.35f;
            pw.suspensionDistance = 0.2f;
            pw.suspensionSpring.spring = 50000;
            pw.suspensionSpring.damper = 4000;
            pw.suspensionSpring.targetPosition = 0.75f;
            m.wheels[i] = &pw;
        }
        if (simulationFirst) m.sim = &root.add<CarPhysicsControl>();
        m.in = &root.add<CarInputControl>();
        root.add<CarParticlesControl>();
        if (!simulationFirst) m.sim = &root.add<CarPhysicsControl>();
        m.sim->wheelFL = m.wheels[0];
        m.sim->wheelFR = m.wheels[1];
        m.sim->wheelRL = m.wheels[2];
        m.sim->wheelRR = m.wheels[3];
        for (auto* w : m.wheels) m.sim->wheelColliders.push_back(w);
        m.sim->wheelCollidersSteering = {m.wheels[0], m.wheels[1]};
        m.sim->wheelCollidersTorque = {m.wheels[2], m.wheels[3]};
        m.sim->motorTorque = 500;
        m.sim->maxVelocity = 20;
        m.sim->maxTimeBeforeBurnout = 60;
        m.sim->maxHp = 100;
        m.sim->steeringAngle = 20;
        m.sim->steeringRate = 0.5f;
        return m;
    }
};

} // namespace vehicle_test
