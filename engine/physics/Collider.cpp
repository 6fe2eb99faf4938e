/*
 * Ties a collider's lifetime and edits to the physics of its World. Enabling looks that physics up
 * and registers the collider; while the pointer is held, field, layer and mesh changes are passed
 * on to it, and disabling or destruction unregisters.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletState.h"

namespace zw {

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

// Removes only a collider destroyed while still enabled; after onDisable the pointer is null.
Collider::~Collider() {
    if (physics_) physics_->removeCollider(*this);
}

void Collider::reflect(Reflect& r) {
    r.field("shape", shape);
    r.field("center", center);
    r.field("size", size);
    r.field("radius", radius);
    r.field("height", height);
    r.field("direction", direction);
    r.field("isTrigger", isTrigger);
    r.field("vertices", vertices);
    r.field("triangles", triangles);
}

namespace {
bool placeable(float v) { return std::fabs(v) <= kMaxPlacement; } // false for NaN too
bool placeable(const Vec3& v) { return placeable(v.x) && placeable(v.y) && placeable(v.z); }
std::string outOfRange(const char* field) {
    return std::string(field) + ": outside the range a collider can have (each value within \u00b1" +
           std::to_string(static_cast<long>(kMaxPlacement)) + ")";
}
} // namespace

// Reports the first bad value, or an empty string when all are in range.
std::string Collider::fieldProblem() const {
    if (!placeable(center.get())) return outOfRange("center");
    if (!placeable(size.get())) return outOfRange("size");
    if (!placeable(radius.get())) return outOfRange("radius");
    if (!placeable(height.get())) return outOfRange("height");
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (!placeable(vertices[i])) return outOfRange(("vertices[" + std::to_string(i) + "]").c_str());
    return {};
}

void Collider::onEnable() {
    physics_ = PhysicsWorld::of(world());
    if (physics_) physics_->addCollider(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->removeCollider(*this);
    // Cleared so that later edits and the destructor no longer reach the physics.
    physics_ = nullptr;
}

void Collider::onLayerChanged() {
    if (physics_) physics_->colliderLayerChanged(*this);
}

// Before onEnable the pointer is null, so an assignment then just stores its value.
void Collider::watchedFieldChanged() {
    if (physics_) physics_->colliderFieldsChanged(*this);
}

RigidBody* Collider::attachedRigidbody() const {
    // The registered body is the quick answer. Otherwise the walk starts at the collider's own
    // object, so a body there wins over a parent's, and disabled bodies are passed over.
    if (state_->registered && state_->body) return state_->body;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& comp : t->object().components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::refresh() {
    // Counted even while disabled, so an edit made then still leaves a new revision number.
    ++state_->meshRevision;
    if (physics_) physics_->colliderChanged(*this);
}

} // namespace zw
