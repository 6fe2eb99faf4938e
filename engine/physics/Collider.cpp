/*
 * Ties a collider's lifetime and edits to the physics world: enabling looks the world up and
 * registers, and later changes are forwarded through physics_ while it is set. Without a physics
 * world these calls do nothing there.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletState.h"

namespace zw {

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() {
    // onDisable clears physics_, so this acts only on a collider still registered at destruction.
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

void Collider::onEnable() {
    physics_ = PhysicsWorld::of(world());
    if (physics_) physics_->addCollider(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->removeCollider(*this);
    physics_ = nullptr;
}

void Collider::onLayerChanged() {
    if (physics_) physics_->colliderLayerChanged(*this);
}

void Collider::watchedFieldChanged() {
    if (physics_) physics_->colliderFieldsChanged(*this);
}

RigidBody* Collider::attachedRigidbody() const {
    // A registered collider answers from its stored body; otherwise the walk starts at its own
    // object and goes up to the root.
    if (state_->registered && state_->body) return state_->body;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& comp : t->object().components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::refresh() {
    // Bumped even while disabled, so the edit is still counted.
    ++state_->meshRevision;
    if (physics_) physics_->colliderChanged(*this);
}

} // namespace zw
