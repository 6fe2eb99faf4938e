// Collider: one shape on a scene object. Colliders on a body's object and on its children
// (down to the next object with its own body) form that body's compound; a collider with no
// body above it is static. A trigger reports overlaps (onTriggerEnter) and never pushes.
//
// Game code may simply assign the fields (`col->isTrigger = false`): the Watched ones tell the
// physics, which rebuilds the shape (and its body) before the next step or query. The mesh
// arrays are plain vectors: call refresh() after editing them in place. The object's scale is
// applied to the shape when it is built.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Watched.h"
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

class Collider : public Component, private WatchedOwner {
    ZW_COMPONENT(Collider)
public:
    Collider();
    ~Collider() override;

    Watched<ColliderShape> shape{this, ColliderShape::Box};
    Watched<Vec3> center{this, Vec3{}};        // shape centre in the object's local frame
    Watched<Vec3> size{this, Vec3::one()};     // box edge lengths, local units
    Watched<float> radius{this, 0.5f};         // sphere and capsule radius, local units
    Watched<float> height{this, 2.0f};         // capsule length, caps included, local units
    Watched<std::int32_t> direction{this, 1};  // capsule axis: 0 x, 1 y, 2 z
    Watched<bool> isTrigger{this, false};      // reports overlaps, never pushes
    std::vector<Vec3> vertices;          // mesh: local vertex positions
    std::vector<std::int32_t> triangles; // mesh: three vertex indices per triangle

    // The body this collider moves with (the nearest enabled RigidBody up its hierarchy), or
    // null when it is static.
    RigidBody* attachedRigidbody() const;
    // Rebuilds the shape at the next physics step; needed only after editing `vertices` or
    // `triangles` (the other fields tell the physics themselves).
    void refresh();

    void reflect(Reflect& r) override;
    // A centre, size, radius, height or vertex past kMaxPlacement.
    std::string fieldProblem() const override;
    void onEnable() override;
    void onDisable() override;
    void onLayerChanged() override;

    detail::ColliderState& state() const { return *state_; }

private:
    void watchedFieldChanged() override;
    friend class PhysicsWorld;
    std::unique_ptr<detail::ColliderState> state_;
    PhysicsWorld* physics_ = nullptr;
};

} // namespace zw
