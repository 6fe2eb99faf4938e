// Collider: one shape on a scene object. Colliders on a body's object and on its children
// (down to the next object with its own body) form that body's compound; a collider with no
// body above it is static. A trigger reports overlaps (onTriggerEnter) and never pushes.
//
// Fields are read when the collider joins the physics world and polled every physics step, so
// game code may simply assign them (`col->isTrigger = false`). The object's scale is applied
// to the shape when it is built.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace zw {

class RigidBody;
class PhysicsWorld;
namespace detail {
struct ColliderState;
}

enum class ColliderShape : std::int32_t {
    Box = 0,     // `center`, `size`
    Sphere = 1,  // `center`, `radius`
    Capsule = 2, // `center`, `radius`, `height`, `direction`
    Mesh = 3,    // `vertices`, `triangles`; static only (terrain, track tiles)
};

class Collider : public Component {
    ZW_COMPONENT(Collider)
public:
    Collider();
    ~Collider() override;

    ColliderShape shape = ColliderShape::Box;
    Vec3 center;                         // shape centre in the object's local frame
    Vec3 size = Vec3::one();             // box edge lengths, local units
    float radius = 0.5f;                 // sphere and capsule radius, local units
    float height = 2.0f;                 // capsule length, caps included, local units
    std::int32_t direction = 1;          // capsule axis: 0 x, 1 y, 2 z
    bool isTrigger = false;              // reports overlaps, never pushes
    std::vector<Vec3> vertices;          // mesh: local vertex positions
    std::vector<std::int32_t> triangles; // mesh: three vertex indices per triangle

    // The body this collider moves with (the nearest enabled RigidBody up its hierarchy), or
    // null when it is static.
    RigidBody* attachedRigidbody() const;
    // Rebuilds the shape at the next physics step; needed only after editing `vertices` or
    // `triangles` in place (the other fields are polled).
    void refresh();

    void reflect(Reflect& r) override;
    void onEnable() override;
    void onDisable() override;

    detail::ColliderState& state() const { return *state_; }

private:
    friend class PhysicsWorld;
    std::unique_ptr<detail::ColliderState> state_;
    PhysicsWorld* physics_ = nullptr;
};

} // namespace zw
