/*
 * Gives game code one interface to a body whether or not Bullet holds it yet. BodyState keeps the
 * velocities and the sums of pending forces; while inWorld is set, reads come from the Bullet
 * body, otherwise from the stored values. Force methods only add to the sums and set
 * forcesPending, and the PhysicsWorld applies them in its step. Enabling registers the body there,
 * and disabling or destroying removes it.
 */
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
    // Stays null in a World without physics; the body then just keeps its stored values.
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
    // Stored even when Bullet cannot take it, so a velocity set before the body enters the world
    // is not lost.
    s.velocity = v;
    if (s.inWorld && !s.appliedKinematic) {
        s.rb->setLinearVelocity(toBt(v));
        // Setting a velocity does not wake a Bullet body by itself; zero is left out so that a
        // resting body may stay asleep.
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

Vec3 RigidBody::pointVelocity(const Vec3& worldPoint) const {
    const auto& s = *state_;
    // Bullet expects an offset from the centre of mass, in world axes. Spinning at (0, 2, 0), a
    // point 3 along +x from the centre gains (0, 0, −6).
    if (s.inWorld) return fromBt(s.rb->getVelocityInLocalPoint(toBt(worldPoint) - s.rb->getCenterOfMassPosition()));
    return s.velocity + Vec3::cross(s.angularVelocity, worldPoint - worldCenterOfMass());
}

float RigidBody::impulseResponse(const Vec3& worldPoint, const Vec3& dir) const {
    // Zero means no impulse can move it, so callers must not divide by the result unchecked.
    if (isKinematic) return 0;
    const auto& s = *state_;
    if (s.inWorld) return s.rb->computeImpulseDenominator(toBt(worldPoint), toBt(dir));
    return mass > 0 ? 1.0f / mass : 0.0f;
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    auto& s = *state_;
    switch (mode) {
    case ForceMode::Force: s.force += force; break;
    case ForceMode::Acceleration: s.accel += force; break;
    case ForceMode::Impulse: s.impulse += force; break;
    case ForceMode::VelocityChange: s.velChange += force; break;
    }
    s.forcesPending = true;
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    auto& s = *state_;
    // Lever arm cross force, taken with the centre of mass at call time: an arm of (2, 0, 0) and a
    // force of (0, 10, 0) give (0, 0, 20).
    const Vec3 torque = Vec3::cross(worldPoint - worldCenterOfMass(), force);
    switch (mode) {
    case ForceMode::Force:
        s.force += force;
        s.torque += torque;
        break;
    case ForceMode::Impulse:
        s.impulse += force;
        s.angImpulse += torque;
        break;
    // Mass-free modes act on the body as if it had unit mass: the torque scales the same way.
    case ForceMode::Acceleration:
        s.accel += force;
        // Uses the mass Bullet holds now, since the field may have changed before the rebuild: an
        // inverse mass of 0.5 turns a torque of 20 into 40. A zero inverse mass falls back to the
        // field, avoiding a division by zero.
        s.torque += s.inWorld && s.rb->getInvMass() > 0 ? torque * (1.0f / s.rb->getInvMass()) : torque * mass;
        break;
    case ForceMode::VelocityChange:
        s.velChange += force;
        s.angImpulse += s.inWorld && s.rb->getInvMass() > 0 ? torque * (1.0f / s.rb->getInvMass()) : torque * mass;
        break;
    }
    s.forcesPending = true;
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    auto& s = *state_;
    switch (mode) {
    case ForceMode::Force: s.torque += torque; break;
    case ForceMode::Acceleration: s.angAccel += torque; break;
    case ForceMode::Impulse: s.angImpulse += torque; break;
    case ForceMode::VelocityChange: s.angVelChange += torque; break;
    }
    s.forcesPending = true;
}

bool RigidBody::isSleeping() const {
    const auto& s = *state_;
    return s.inWorld && !s.rb->isActive();
}

void RigidBody::wakeUp() {
    // Forced, unlike the plain activate() calls above, so it also acts on kinematic bodies.
    if (state_->inWorld) state_->rb->activate(true);
}

} // namespace zw
