// The PhysicsWorld's inside: the Bullet world and the lists that say what of it needs work.
// Its parts live in one file each:
//   Filing.cpp     the tags, colliders' own Bullet objects, and rebuilding what is dirty
//   Bodies.cpp     a body's btRigidBody from its fields and colliders
//   Shapes.cpp     Bullet shapes from a collider's fields and its object's scale
//   Motion.cpp     pushing moved Transforms to Bullet, kinematic sleep, forces and drag
//   Contacts.cpp   the pair filter, new touches after a step and their hooks
// PhysicsWorld.cpp holds the public calls, the queries and the components' hooks.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/LayerNames.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletState.h"
#include "engine/physics/internal/StaticBroadphase.h"

namespace zw {

class Collider;
class RigidBody;
class PhysicsWheel;
class SceneObject;

namespace detail {

// Broadphase filter: the layer matrix, no pairs inside one body, and at least one side that
// moves under physics (kinematic and static never meet, as in Bullet's own default).
struct PairFilter final : btOverlapFilterCallback {
    const TagTable* tags = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Two colliders that touch, lower handle first.
struct TouchKey {
    Handle a, b;
    bool operator==(const TouchKey&) const = default;
};
struct TouchKeyHash {
    std::size_t operator()(const TouchKey& key) const;
};

// A touch that began in the last step, waiting for its hooks.
struct NewTouch {
    Ref<Collider> a, b;
    bool trigger = false;
    Vec3 point, normalOnB; // normal from b toward a
    Vec3 velA, velB;
};

// The broadphase group of a layer: its bit.
inline int groupOf(int layer) { return static_cast<int>(1u << (layer & 31)); }
// Drops the forces added since the last step.
void clearForces(BodyState& s);

Quat safeRotation(const Quat& q);
btTransform frameAt(const Vec3& position, const Quat& rotation);
// Where a collider's shape stands in the world, and where a body's centre of mass does.
btTransform colliderFrame(const Collider& c);
btTransform bodyFrame(const RigidBody& b);

} // namespace detail

struct PhysicsWorld::Impl {
    Impl();

    detail::TagTable tags; // what the physics knows of each Bullet object, by its user index
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    detail::StaticBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    detail::PairFilter filter;
    CollisionMatrix matrix;
    LayerNames layerNames;

    std::vector<RigidBody*> bodies;         // registered bodies (in the world)
    std::vector<RigidBody*> dynamics;       // those in the world that move under physics
    std::vector<RigidBody*> awakeKinematic; // kinematic bodies that moved lately, until they sleep
    // Transforms of bodies and colliders' own objects in the world; what moved is pushed to Bullet.
    TransformWatcher watcher;
    std::unordered_map<const Transform*, detail::TransformNode> nodes;
    std::uint64_t passes = 0; // pushMoved calls
    std::vector<Collider*> colliderObjects; // colliders with their own Bullet object in the world
    std::vector<PhysicsWheel*> wheels;
    std::vector<RigidBody*> wheelBodies; // scratch for physicsStep, by the index of `wheels`
    std::vector<Ref<Collider>> dirtyColliders;
    std::vector<Ref<RigidBody>> dirtyBodies;

    std::unordered_map<detail::TouchKey, bool, detail::TouchKeyHash> touching, touchingNext;
    std::vector<detail::NewTouch> newTouches;
    bool inStep = false;
    bool flushingForStep = false; // flush() runs just before a Bullet step
    std::uint64_t steps = 0;
    float sleepAfter = 2.0f; // seconds at rest before a moving body sleeps
    int sleepers = -1; // whether a dynamic body sleeps, looked at once per flush; -1: not yet

    // --- Filing.cpp ---------------------------------------------------------------------------
    void markBody(RigidBody& b);
    void markCollider(Collider& c);
    // Watches the Transform of a body (`b`) or of a collider with its own Bullet object (`c`).
    void watchFor(Transform& t, RigidBody* b, Collider* c);
    void unwatchFor(Transform& t, RigidBody* b, Collider* c);
    // The nearest enabled, registered body at or above the collider.
    static RigidBody* findBody(const Collider& c);
    // Colliders below `o` that belong to `b` (down to the next object with a body of its own).
    void collectColliders(SceneObject& o, RigidBody& b, std::vector<Collider*>& out);
    void addColliderObject(Collider& c, RigidBody* body, bool dynamic);
    void removeColliderObject(Collider& c);
    void fileStatic(Collider& c);
    // Rebuilds what is dirty, until nothing is.
    void flush();
    void refileAll();

    // --- Bodies.cpp ---------------------------------------------------------------------------
    // Takes a body out of Bullet (keeping its velocities) and lets go of its colliders' shapes.
    void detachBody(RigidBody& b);
    void rebuildBody(RigidBody& b);

    // --- Shapes.cpp ---------------------------------------------------------------------------
    // Builds the collider's Bullet shape when its fields or scale changed. False: no usable shape.
    bool ensureShape(Collider& c);

    // --- Motion.cpp ---------------------------------------------------------------------------
    // Steps a kinematic body stands still before it sleeps: Bullet works out its velocity from
    // the last move in the first, as zero in the second.
    static constexpr std::uint8_t kQuietSteps = 2;
    void wakeKinematic(RigidBody& b, std::uint8_t quiet);
    void forgetKinematic(RigidBody& b);
    bool anySleeper();
    void pushMoved(bool beforeStep);
    void pushBody(RigidBody& b);
    void pushColliderObject(Collider& c);
    // Brings Bullet up to date: moves, then dirty bodies and colliders. `beforeStep`: a Bullet
    // step follows (queries between steps prepare too).
    void prepare(bool beforeStep = false);
    void applyForces(float dt);
    void applyDrag(float dt);

    // --- Contacts.cpp -------------------------------------------------------------------------
    // Pairs touching after this step; those not touching before become new touches.
    void gatherContacts();
    // Calls the hooks of the new touches.
    void dispatch();
};

} // namespace zw
