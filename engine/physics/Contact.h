// What the physics hands to game code: contacts (onCollisionEnter) and query hits.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace zw {

class Collider;
class RigidBody;
class SceneObject;

// One new touch, as the receiving side sees it. Valid during the hook only: keep Refs, not
// the pointers.
struct Contact {
    Collider* collider = nullptr;     // the other side's collider
    RigidBody* rigidBody = nullptr;   // the other side's body, or null for a static collider
    Collider* thisCollider = nullptr; // the receiving side's own collider
    Vec3 point;                       // world position of the touch
    Vec3 normal;                      // unit, from the other side toward this one
    Vec3 relativeVelocity;            // this side's velocity minus the other's at the point, units/s

    SceneObject& otherObject() const;
};

// The nearest thing a ray met.
struct RaycastHit {
    Vec3 point;
    Vec3 normal;             // unit, facing the ray's origin
    float distance = 0;      // from the origin, world units
    Ref<Collider> collider;
    Ref<RigidBody> rigidBody; // empty for a static collider
};

} // namespace zw
