// Bullet shapes from a collider's fields and its object's scale, and the frames they stand in.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace zw {

namespace {

// Bullet refuses shapes of zero size; anything thinner than this is taken as this thin.
constexpr float kMinExtent = 1e-3f;

// Everything but the scale that decides whether ensureShape() builds anew. The vertex and triangle
// arrays are not compared; meshRevision stands for them, so an edit that leaves it unchanged keeps
// the old shape.
detail::ShapeParams paramsOf(const Collider& c) {
    return {c.shape, c.center, c.size, c.radius, c.height, c.direction, c.isTrigger, c.state().meshRevision};
}

// Signs are dropped because radii and extents must not go negative: a scale of -2 sizes a shape
// like 2.
Vec3 absScale(const Collider& c) {
    const Vec3 s = c.transform().lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// The collider's height spans the whole capsule, caps included, while Bullet wants only the
// cylinder between them. With direction 1, radius 0.5, height 2 and scale (1, 3, 2), the larger
// sideways scale gives radius 1, and the cylinder is 2 * 3 - 2 = 4 long.
std::unique_ptr<btCollisionShape> capsule(const Collider& c, const Vec3& scale) {
    const int axis = std::clamp(c.direction.get(), 0, 2);
    const float along = axis == 0 ? scale.x : (axis == 1 ? scale.y : scale.z);
    const float across = axis == 0 ? std::max(scale.y, scale.z) : (axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
    const float radius = std::max(c.radius * across, kMinExtent);
    // A height below two radii leaves no cylinder, so the capsule becomes a sphere.
    const float cylinder = std::max(c.height * along - 2 * radius, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (axis == 1) return std::make_unique<btCapsuleShape>(radius, cylinder);
    return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
}

// A triangle mesh from the collider's arrays, scaled; false when no triangle is usable.
bool buildMesh(const Collider& c, const Vec3& scale, detail::ColliderState& s) {
    // Bullet reads these vectors in place for as long as the shape lives. They may be refilled
    // here only because ensureShape() has already dropped the old shape.
    s.meshVertices.clear();
    s.meshIndices.clear();
    for (const Vec3& v : c.vertices) {
        s.meshVertices.push_back(v.x * scale.x);
        s.meshVertices.push_back(v.y * scale.y);
        s.meshVertices.push_back(v.z * scale.z);
    }
    const auto vertexCount = static_cast<std::int32_t>(c.vertices.size());
    bool bad = c.triangles.size() % 3 != 0;
    // Testing i + 2 keeps clear of a cut-off triple: with 7 indices the loop takes 0-2 and 3-5 and
    // ignores the last.
    for (std::size_t i = 0; i + 2 < c.triangles.size(); i += 3) {
        const std::int32_t a = c.triangles[i], b = c.triangles[i + 1], d = c.triangles[i + 2];
        // One index out of range costs only its own triangle; Bullet would otherwise read past the
        // vertices.
        if (a < 0 || b < 0 || d < 0 || a >= vertexCount || b >= vertexCount || d >= vertexCount) {
            bad = true;
            continue;
        }
        s.meshIndices.insert(s.meshIndices.end(), {a, b, d});
    }
    if (bad) log("Collider on '" + c.object().name() + "': mesh triangles out of range or incomplete; skipped them");
    if (s.meshIndices.empty()) {
        log("Collider on '" + c.object().name() + "': mesh has no triangles; it collides with nothing");
        return false;
    }
    // Strides are in bytes. The array object holds pointers into meshIndices and meshVertices, not
    // copies.
    s.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(c.vertices.size()), s.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
    // The shape keeps a raw pointer to meshArrays and does not own it. `true` asks for the
    // compressed bounds tree.
    s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArrays.get(), true);
    return true;
}

} // namespace

bool PhysicsWorld::Impl::ensureShape(Collider& c) {
    detail::ColliderState& s = c.state();
    const detail::ShapeParams params = paramsOf(c);
    const Vec3 scale = absScale(c);
    // A failed build is remembered too: shapeValid with a null shape returns false at once, so a
    // broken mesh is logged once per change and not on every call.
    if (s.shapeValid && s.applied == params && s.builtScale == scale) return s.shape != nullptr;
    // The shape goes before the arrays it points into.
    s.shape.reset();
    s.meshArrays.reset();
    s.applied = params;
    s.builtScale = scale;
    s.shapeValid = true;
    switch (c.shape) {
    case ColliderShape::Box: {
        // Half extents, as Bullet takes them. Size (2, 0, 4) at scale (1, 1, 0.5) gives (1, 0, 1),
        // and the flat side is raised to 0.001.
        const Vec3 half = Vec3::scale(c.size, scale) * 0.5f;
        s.shape = std::make_unique<btBoxShape>(btVector3(std::max(std::fabs(half.x), kMinExtent),
                                                         std::max(std::fabs(half.y), kMinExtent),
                                                         std::max(std::fabs(half.z), kMinExtent)));
        return true;
    }
    case ColliderShape::Sphere: {
        // A sphere cannot be stretched, so the largest axis decides and the shape covers the whole
        // scaled extent.
        const float largestScale = std::max(scale.x, std::max(scale.y, scale.z));
        s.shape = std::make_unique<btSphereShape>(std::max(c.radius * largestScale, kMinExtent));
        return true;
    }
    case ColliderShape::Capsule: s.shape = capsule(c, scale); return true;
    case ColliderShape::Mesh: return buildMesh(c, scale, s);
    }
    // Reached only when the field holds a number outside the enum; the shape stays null.
    log("Collider on '" + c.object().name() + "': unknown shape " + std::to_string(static_cast<int>(c.shape.get())));
    return false;
}

namespace detail {

Quat safeRotation(const Quat& q) { return q.normalized(); }

btTransform frameAt(const Vec3& position, const Quat& rotation) {
    return btTransform(toBt(safeRotation(rotation)), toBt(position));
}

// The shape is built around its own origin with the scale already in it, so the frame carries only
// the offset of `center` and the rotation.
btTransform colliderFrame(const Collider& c) {
    const Transform& t = c.transform();
    return frameAt(t.toWorldPoint(c.center), t.rotation());
}

// Unlike a collider's center, centerOfMass is turned but not scaled: it counts in world units
// along the body's own axes.
btTransform bodyFrame(const RigidBody& b) {
    const Transform& t = b.transform();
    const Quat q = safeRotation(t.rotation());
    return frameAt(t.position() + q * b.centerOfMass, q);
}

} // namespace detail
} // namespace zw
