// Bullet-side state of the physics components. Included by engine/physics sources only: the
// public headers (and so game code) never see Bullet.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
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

// What the physics knows of one of its Bullet objects: handles of the components behind it,
// never pointers, so an entry that outlives them reads empty. Filed in a TagTable; the Bullet
// object carries the slot as its user index.
struct BulletTag {
    Handle body;           // the RigidBody it moves with; the null handle: a static collider
    Handle collider;       // its one collider, when it is not a compound
    bool compound = false; // its colliders by child index are the body's `parts`
    bool dynamic = false;  // moves under physics (a non-kinematic body)
    bool trigger = false;
};

class TagTable {
public:
    // Files `tag` for `object`: in the slot the object already has, or in a new one.
    void set(btCollisionObject& object, const BulletTag& tag);
    // Empties the object's slot for reuse.
    void clear(btCollisionObject& object);
    // The tag of an object, or null for one the physics did not file (or a null object).
    const BulletTag* of(const btCollisionObject* object) const {
        if (!object) return nullptr;
        const int slot = object->getUserIndex();
        return slot >= 0 && static_cast<std::size_t>(slot) < tags_.size() ? &tags_[static_cast<std::size_t>(slot)] : nullptr;
    }

private:
    std::vector<BulletTag> tags_;
    std::vector<int> freeSlots_;
};

// The live components behind a tag, or null once they are gone.
RigidBody* bodyOf(const BulletTag& tag);
// The collider behind a contact point or ray hit; `childIndex` is the compound child index.
Collider* colliderAt(const BulletTag& tag, int childIndex);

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
    std::vector<Collider*> colliders;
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
    // The collider's own Bullet object: for a static collider, or a trigger riding on a body that
    // also has solid colliders.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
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
    bool forcesPending = false;
    int wheelCount = 0;
    // Velocities going into the last step, so contacts report how fast things met.
    btVector3 stepVelocity{0, 0, 0}, stepAngular{0, 0, 0}, stepCom{0, 0, 0};
};

} // namespace detail
} // namespace zw
