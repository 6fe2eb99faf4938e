// PhysicsWorld: the World's physics, on Bullet. Add it to the World before building scenes:
//     auto& physics = world.addSystem<PhysicsWorld>();
//     physics.loadSettings(assetsDir + "/physics.json", &error);
// Each physics step of the World (0.02 s) it: pushes moved kinematic bodies and static
// colliders to Bullet, runs the wheels, applies the forces added since the last step, makes
// one Bullet step, applies drag, writes body poses back to Transforms, and calls the contact
// hooks (onTriggerEnter, onCollisionEnter) for pairs that began touching in this step.
//
// A pair is reported when at least one side moves under physics (a dynamic body): kinematic
// bodies and static colliders never report against each other.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/math/Vec3.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/Contact.h"
#include "engine/physics/LayerNames.h"

namespace zw {

class World;
class Collider;
class RigidBody;
class PhysicsWheel;

class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The World's physics, or null when none was added.
    static PhysicsWorld* of(World& w);

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // The layer matrix (see CollisionMatrix.h). Changing it re-files every collider.
    const CollisionMatrix& collisionMatrix() const;
    void setCollisionMatrix(const CollisionMatrix& m);
    // The layers' names: layerNames().layerByName("debris", &error) gives 10 with the shipped
    // settings (see LayerNames.h).
    const LayerNames& layerNames() const;
    void setLayerNames(const LayerNames& names);
    // Seconds a moving body must rest (Bullet's thresholds: 0.8 units/s, 1 rad/s) before it
    // sleeps; 2 by default.
    float sleepAfter() const;
    void setSleepAfter(float seconds);
    // Reads a settings file (assets/physics.json, see PhysicsSettings.h): the layer names, the
    // matrix and the time to sleep. False and `error` when it is bad; both are kept as they were then.
    bool loadSettings(const std::string& path, std::string* error);

    // Every collider on the layers of `layerMask` whose shape really overlaps the sphere,
    // triggers included, each once, in the physics' own order. Valid until the end of the frame.
    std::vector<Collider*> overlapSphere(const Vec3& centre, float radius, std::uint32_t layerMask = kAllLayers);
    // The nearest collider on `layerMask` along the ray within maxDistance. Triggers count
    // unless hitTriggers is false; colliders of `ignore` (and its attached colliders) never do.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit = nullptr,
                 std::uint32_t layerMask = kAllLayers, bool hitTriggers = true, const RigidBody* ignore = nullptr);

    // Bullet objects in the world now (bodies, static colliders, attached triggers).
    std::size_t objectCount() const;
    // Physics steps run so far.
    std::uint64_t stepCount() const;

    // Lends the World its layer names, so scene files may say "layer": "debris".
    void addedTo(World& world) override;
    void physicsStep(World& world, float dt) override;

    // For the physics components' hooks.
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);       // mesh arrays edited: the shape is built anew
    void colliderFieldsChanged(Collider& c); // a Watched field took a new value
    void colliderLayerChanged(Collider& c);
    void bodyChanged(RigidBody& b);          // a Watched field or the layer changed
    void addWheel(PhysicsWheel& w);
    void removeWheel(PhysicsWheel& w);

    // The Bullet world and its bookkeeping (engine/physics/internal/PhysicsImpl.h).
    struct Impl;

private:
    friend class PhysicsWheel;
    // raycast without the preparation, the checks and the Refs, for the wheels inside a step:
    // `unitDir` is of length 1, maxDistance > 0; the pointers are valid until the next step.
    struct RayHit {
        Vec3 point, normal;
        float distance = 0;
        Collider* collider = nullptr;
        RigidBody* rigidBody = nullptr;
    };
    bool castRay(const Vec3& origin, const Vec3& unitDir, float maxDistance, std::uint32_t layerMask, bool hitTriggers,
                 const RigidBody* ignore, RayHit& hit);

    std::unique_ptr<Impl> impl_;
};

} // namespace zw
