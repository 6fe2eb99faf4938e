// Bullet-side state of the physics components. Included by engine/physics sources only: the
// public headers (and so game code) never see Bullet.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"

namespace zw {

class RigidBody;
class SceneObject;

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

namespace detail {

// What a Bullet object's user pointer holds: who owns it and how pairs with it are filtered.
struct BulletTag {
    RigidBody* body = nullptr;          // the body it moves with (null: static)
    Collider* collider = nullptr;       // its one collider, when not a compound
    const std::vector<Collider*>* parts = nullptr; // compound children by index
    bool dynamic = false;               // moves under physics (a non-kinematic body)
    bool trigger = false;
};

inline const BulletTag* tagOf(const btCollisionObject* o) {
    return o ? static_cast<const BulletTag*>(o->getUserPointer()) : nullptr;
}

// The collider behind a contact point or ray hit on `o`; `index` is the compound child index.
inline Collider* colliderAt(const BulletTag* t, int index) {
    if (!t) return nullptr;
    if (t->parts) return index >= 0 && index < static_cast<int>(t->parts->size()) ? (*t->parts)[index] : nullptr;
    return t->collider;
}

// The shape fields that, when changed, rebuild the shape.
struct ShapeParams {
    ColliderShape shape = ColliderShape::Box;
    Vec3 center, size;
    float radius = 0, height = 0;
    std::int32_t direction = 1;
    bool isTrigger = false;
    std::uint32_t meshRevision = 0;
    bool operator==(const ShapeParams&) const = default;
};

// A watched Transform's physics: the body on its object (in the world) and the colliders on it
// with Bullet objects of their own. A move of the Transform pushes these to Bullet.
struct TransformNode {
    RigidBody* body = nullptr;
    std::vector<Collider*> owns;
};

struct ColliderState {
    ShapeParams applied;            // what `shape` was built from
    bool shapeValid = false;
    std::uint32_t meshRevision = 0; // bumped by refresh()
    Vec3 builtScale;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    std::vector<int> meshIndices;
    std::vector<btScalar> meshVertices;
    // Own Bullet object: a static collider, or a trigger riding on a body that also has solid
    // colliders.
    std::unique_ptr<btCollisionObject> own;
    BulletTag tag;
    bool ownInWorld = false;
    std::size_t listIndex = SIZE_MAX;  // in Impl::colliderObjects
    RigidBody* body = nullptr;      // the body it is filed under now
    bool registered = false;        // between addCollider and removeCollider
    bool dirty = false;
};

// Kinematic bodies read their target pose from here; dynamic bodies write theirs back through it.
struct BodyMotionState final : btMotionState {
    RigidBody* owner = nullptr;
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = target; }
    void setWorldTransform(const btTransform& t) override;
};

struct BodyState {
    BodyMotionState motion;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<Collider*> parts;    // colliders in the body's own shape, by compound index
    std::vector<Collider*> riders;   // triggers with their own objects (the body also has solids)
    BulletTag tag;
    bool inWorld = false; // in Bullet, its Transform watched
    bool registered = false;
    bool dirty = false;
    std::size_t listIndex = SIZE_MAX;    // in Impl::bodies
    std::size_t awakeIndex = SIZE_MAX;   // in Impl::awakeKinematic while a kinematic body may still sleep
    std::uint32_t seenRevision = 0;      // Transform revision last pushed to (or written from) Bullet
    std::uint64_t pushedAt = 0;          // the pass (Impl::passes) that last pushed its Transform
    std::uint8_t quiet = 0;              // passes before a step a kinematic body has stood still
    std::size_t dynamicIndex = SIZE_MAX; // in Impl::dynamics while in the world and not kinematic
    bool appliedKinematic = false;       // what the Bullet body was set up as
    // Velocities kept while the body is out of the world.
    Vec3 velocity, angularVelocity;
    // Accumulated since the last step.
    Vec3 force, impulse, accel, velChange;          // linear
    Vec3 torque, angImpulse, angAccel, angVelChange; // angular
    bool pending = false;
    int wheelCount = 0;
    // Velocities going into the last step, so contacts report how fast things met.
    btVector3 stepVelocity{0, 0, 0}, stepAngular{0, 0, 0}, stepCom{0, 0, 0};
};

} // namespace detail
} // namespace zw
