// Pushing moved Transforms to Bullet, kinematic bodies' sleep, and the forces and drag of a step.
//
// Only watched Transforms that moved are visited, so a step costs nothing for bodies that stand.
// A kinematic body sleeps once it has stood still for kQuietSteps passes and wakes when its
// Transform moves; a sleeping kinematic body costs Bullet nothing.
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace zw {

using detail::BodyState;

void detail::BodyMotionState::setWorldTransform(const btTransform& t) {
    if (!owner) return;
    const Quat rotation = fromBt(t.getRotation());
    const Vec3 position = fromBt(t.getOrigin()) - rotation * owner->centerOfMass;
    Transform& transform = owner->transform();
    transform.setPose(position, rotation);
    owner->state().seenRevision = transform.revision(); // our own write: nothing to push back
}

void detail::clearForces(BodyState& s) {
    s.force = s.impulse = s.accel = s.velChange = Vec3{};
    s.torque = s.angImpulse = s.angAccel = s.angVelChange = Vec3{};
    s.forcesPending = false;
}

void PhysicsWorld::Impl::wakeKinematic(RigidBody& b, std::uint8_t quiet) {
    BodyState& s = b.state();
    s.quiet = quiet;
    if (s.awakeIndex != SIZE_MAX) return;
    s.awakeIndex = awakeKinematic.size();
    awakeKinematic.push_back(&b);
}

void PhysicsWorld::Impl::forgetKinematic(RigidBody& b) {
    BodyState& s = b.state();
    const std::size_t i = s.awakeIndex;
    if (i >= awakeKinematic.size() || awakeKinematic[i] != &b) return;
    awakeKinematic[i] = awakeKinematic.back();
    awakeKinematic[i]->state().awakeIndex = i;
    awakeKinematic.pop_back();
    s.awakeIndex = SIZE_MAX;
}

bool PhysicsWorld::Impl::anySleeper() {
    if (sleepers < 0) {
        sleepers = 0;
        for (RigidBody* d : dynamics)
            if (!d->state().rb->isActive()) {
                sleepers = 1;
                break;
            }
    }
    return sleepers > 0;
}

// Pushes what moved since the last pass to Bullet (kinematic bodies, statics, teleported
// dynamic bodies). Changed fields and layers have marked their bodies and colliders dirty
// already (flush rebuilds them).
void PhysicsWorld::Impl::pushMoved(bool beforeStep) {
    ++passes;
    watcher.takeMoved([this](Transform&, void* user) {
        const auto& node = *static_cast<const detail::TransformNode*>(user);
        if (node.body) pushBody(*node.body);
        for (Collider* c : node.colliders) pushColliderObject(*c);
    });
    if (!beforeStep) return;
    // A kinematic body that stood still for a step (so Bullet has worked out its velocity
    // as zero) sleeps until its Transform moves again.
    for (std::size_t i = 0; i < awakeKinematic.size();) {
        RigidBody& b = *awakeKinematic[i];
        BodyState& s = b.state();
        if (s.pushedAt != passes && ++s.quiet >= kQuietSteps) {
            s.rb->setActivationState(ISLAND_SLEEPING);
            forgetKinematic(b);
            continue;
        }
        ++i;
    }
}

void PhysicsWorld::Impl::pushBody(RigidBody& b) {
    BodyState& s = b.state();
    if (!s.inWorld || s.dirty) return; // a rebuild reads the Transform anyway
    const std::uint32_t revision = b.transform().revision();
    if (revision == s.seenRevision) return;
    s.seenRevision = revision;
    const btTransform frame = detail::bodyFrame(b);
    btRigidBody& rb = *s.rb;
    if (s.appliedKinematic) {
        s.motion.target = frame;
        rb.setWorldTransform(frame);
        s.pushedAt = passes;
        wakeKinematic(b, 0);
    } else {
        rb.setWorldTransform(frame);
        rb.setInterpolationWorldTransform(frame);
    }
    rb.activate(true);
    world.updateSingleAabb(&rb);
}

void PhysicsWorld::Impl::pushColliderObject(Collider& c) {
    detail::ColliderState& s = c.state();
    if (!s.objectInWorld || s.dirty) return;
    btCollisionObject& o = *s.object;
    o.setWorldTransform(detail::colliderFrame(c));
    world.updateSingleAabb(&o);
}

void PhysicsWorld::Impl::prepare(bool beforeStep) {
    pushMoved(beforeStep);
    flushingForStep = beforeStep;
    flush();
    flushingForStep = false;
}

void PhysicsWorld::Impl::applyForces(float dt) {
    for (RigidBody* b : dynamics) {
        BodyState& s = b->state();
        s.stepVelocity = s.rb->getLinearVelocity();
        s.stepAngular = s.rb->getAngularVelocity();
        s.stepCom = s.rb->getCenterOfMassPosition();
        if (!s.forcesPending) continue;
        s.forcesPending = false;
        btRigidBody& rb = *s.rb;
        const float mass = rb.getMass();
        rb.applyCentralForce(toBt(s.force + s.accel * mass));
        rb.applyCentralImpulse(toBt(s.impulse + s.velChange * mass));
        rb.applyTorque(toBt(s.torque));
        rb.applyTorqueImpulse(toBt(s.angImpulse));
        if (!(s.angAccel == Vec3{}) || !(s.angVelChange == Vec3{}))
            rb.setAngularVelocity(rb.getAngularVelocity() + toBt(s.angVelChange + s.angAccel * dt));
        rb.activate();
        s.stepVelocity = rb.getLinearVelocity();
        s.stepAngular = rb.getAngularVelocity();
        clearForces(s);
    }
}

void PhysicsWorld::Impl::applyDrag(float dt) {
    for (RigidBody* b : dynamics) {
        BodyState& s = b->state();
        if (!s.rb->isActive()) continue;
        if (b->drag > 0) s.rb->setLinearVelocity(s.rb->getLinearVelocity() / (1 + b->drag * dt));
        if (b->angularDrag > 0) s.rb->setAngularVelocity(s.rb->getAngularVelocity() / (1 + b->angularDrag * dt));
    }
}

} // namespace zw
