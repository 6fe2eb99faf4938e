#include "engine/physics/RigidBody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletState.h"

namespace zw {

RigidBody::RigidBody() : state_(std::make_unique<detail::BodyState>()) {}

RigidBody::~RigidBody() {
    if (physics_) physics_->removeBody(*this);
}

void RigidBody::reflect(Reflect& r) {
    r.field("mass", mass);
    r.field("drag", drag);
    r.field("angularDrag", angularDrag);
    r.field("useGravity", useGravity);
    r.field("isKinematic", isKinematic);
    r.field("centerOfMass", centerOfMass);
}

void RigidBody::onEnable() {
    physics_ = PhysicsWorld::of(world());
    if (physics_) physics_->addBody(*this);
}

void RigidBody::onDisable() {
    if (physics_) physics_->removeBody(*this);
    physics_ = nullptr;
}

void RigidBody::onLayerChanged() {
    if (physics_) physics_->bodyChanged(*this);
}

void RigidBody::watchedFieldChanged() {
    if (physics_) physics_->bodyChanged(*this);
}

Vec3 RigidBody::velocity() const {
    const auto& s = *state_;
    return s.inWorld ? fromBt(s.rb->getLinearVelocity()) : s.velocity;
}

void RigidBody::setVelocity(const Vec3& v) {
    auto& s = *state_;
    s.velocity = v;
    if (s.inWorld && !s.appliedKinematic) {
        s.rb->setLinearVelocity(toBt(v));
        if (!(v == Vec3{})) s.rb->activate();
    }
}

Vec3 RigidBody::angularVelocity() const {
    const auto& s = *state_;
    return s.inWorld ? fromBt(s.rb->getAngularVelocity()) : s.angularVelocity;
}

void RigidBody::setAngularVelocity(const Vec3& w) {
    auto& s = *state_;
    s.angularVelocity = w;
    if (s.inWorld && !s.appliedKinematic) {
        s.rb->setAngularVelocity(toBt(w));
        if (!(w == Vec3{})) s.rb->activate();
    }
}

Vec3 RigidBody::worldCenterOfMass() const {
    const auto& s = *state_;
    if (s.inWorld) return fromBt(s.rb->getCenterOfMassPosition());
    const Transform& t = transform();
    return t.position() + t.rotation() * centerOfMass.get();
}

Vec3 RigidBody::pointVelocity(const Vec3& p) const {
    const auto& s = *state_;
    if (s.inWorld) return fromBt(s.rb->getVelocityInLocalPoint(toBt(p) - s.rb->getCenterOfMassPosition()));
    return s.velocity + Vec3::cross(s.angularVelocity, p - worldCenterOfMass());
}

void RigidBody::addForce(const Vec3& f, ForceMode mode) {
    auto& s = *state_;
    switch (mode) {
    case ForceMode::Force: s.force += f; break;
    case ForceMode::Acceleration: s.accel += f; break;
    case ForceMode::Impulse: s.impulse += f; break;
    case ForceMode::VelocityChange: s.velChange += f; break;
    }
    s.forcesPending = true;
}

void RigidBody::addForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
    auto& s = *state_;
    const Vec3 t = Vec3::cross(p - worldCenterOfMass(), f);
    switch (mode) {
    case ForceMode::Force:
        s.force += f;
        s.torque += t;
        break;
    case ForceMode::Impulse:
        s.impulse += f;
        s.angImpulse += t;
        break;
    // Mass-free modes act on the body as if it had unit mass: the torque scales the same way.
    case ForceMode::Acceleration:
        s.accel += f;
        s.torque += s.inWorld && s.rb->getInvMass() > 0 ? t * (1.0f / s.rb->getInvMass()) : t * mass;
        break;
    case ForceMode::VelocityChange:
        s.velChange += f;
        s.angImpulse += s.inWorld && s.rb->getInvMass() > 0 ? t * (1.0f / s.rb->getInvMass()) : t * mass;
        break;
    }
    s.forcesPending = true;
}

void RigidBody::addTorque(const Vec3& t, ForceMode mode) {
    auto& s = *state_;
    switch (mode) {
    case ForceMode::Force: s.torque += t; break;
    case ForceMode::Acceleration: s.angAccel += t; break;
    case ForceMode::Impulse: s.angImpulse += t; break;
    case ForceMode::VelocityChange: s.angVelChange += t; break;
    }
    s.forcesPending = true;
}

bool RigidBody::isSleeping() const {
    const auto& s = *state_;
    return s.inWorld && !s.rb->isActive();
}

void RigidBody::wakeUp() {
    if (state_->inWorld) state_->rb->activate(true);
}

} // namespace zw
