// Building a body's btRigidBody from its fields and colliders, and taking it apart again.
//
// A registered body gets one btRigidBody whose shape holds the solid colliders at and below its
// object (down to the next object with a body of its own): the collider's own shape when there
// is one at the body's frame, a compound otherwise.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace zw {

using detail::BodyState;
using detail::BulletTag;
using detail::ColliderState;

void PhysicsWorld::Impl::detachBody(RigidBody& b) {
    BodyState& s = b.state();
    if (s.inWorld) {
        if (!s.appliedKinematic) {
            s.velocity = fromBt(s.rb->getLinearVelocity());
            s.angularVelocity = fromBt(s.rb->getAngularVelocity());
        }
        world.removeRigidBody(s.rb.get());
        s.inWorld = false;
        unwatchFor(b.transform(), &b, nullptr);
        if (s.dynamicIndex < dynamics.size() && dynamics[s.dynamicIndex] == &b) {
            dynamics[s.dynamicIndex] = dynamics.back();
            dynamics[s.dynamicIndex]->state().dynamicIndex = s.dynamicIndex;
            dynamics.pop_back();
        }
        s.dynamicIndex = SIZE_MAX;
    }
    forgetKinematic(b);
    for (Collider* c : s.riders) removeColliderObject(*c);
    if (s.rb) {
        s.rb->setCollisionShape(nullptr);
        tags.clear(*s.rb);
    }
    s.compound.reset();
    s.parts.clear();
    s.riders.clear();
}

namespace {

// The shape of a body made of `parts`: the one part's own shape when it stands at the body's
// frame, else a compound of them all, else (no solid part) an empty shape.
btCollisionShape* bodyShape(BodyState& s, const btTransform& frame, BulletTag& tag) {
    const btTransform toLocal = frame.inverse();
    if (s.parts.size() == 1) {
        const btTransform local = toLocal * detail::colliderFrame(*s.parts[0]);
        const bool identity = local.getOrigin().length2() < 1e-10f &&
                              std::fabs(std::fabs(local.getRotation().getW()) - 1) < 1e-6f;
        if (identity) {
            tag.collider = s.parts[0]->handle();
            return s.parts[0]->state().shape.get();
        }
    }
    if (!s.parts.empty()) {
        s.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.parts.size()));
        for (Collider* c : s.parts) s.compound->addChildShape(toLocal * detail::colliderFrame(*c), c->state().shape.get());
        tag.compound = true;
        return s.compound.get();
    }
    if (!s.empty) s.empty = std::make_unique<btEmptyShape>();
    return s.empty.get();
}

// Mass, inertia, flags, gravity, pose, velocities and sweeping of the body's btRigidBody.
void setUpRigidBody(RigidBody& b, BodyState& s, btCollisionShape* shape, const btTransform& frame, bool triggerBody) {
    const bool kinematic = b.isKinematic;
    float mass = b.mass;
    if (!(mass > 0)) {
        log("RigidBody on '" + b.object().name() + "': mass must be above 0; using 1");
        mass = 1;
    }
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (shape == s.empty.get()) inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
        else shape->calculateLocalInertia(mass, inertia);
    }
    const btScalar bulletMass = kinematic ? 0 : mass;
    s.motion.owner = &b;
    s.motion.target = frame;
    if (!s.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(bulletMass, &s.motion, shape, inertia);
        s.rb = std::make_unique<btRigidBody>(info);
    } else {
        s.rb->setCollisionShape(shape);
        s.rb->setMassProps(bulletMass, inertia);
    }
    btRigidBody& rb = *s.rb;
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                           btCollisionObject::CF_STATIC_OBJECT);
    // A kinematic body keeps the static flag its zero mass gives it, as Bullet's own kinematic
    // bodies do: the dynamics world then leaves it out of its per-body loops (gravity,
    // integration, sleeping). We wake it when its Transform moves and put it to sleep
    // once it stands (pushMoved).
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;
    if (triggerBody) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    rb.updateInertiaTensor();
    if (b.useGravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    rb.setDamping(0, 0);
    rb.setWorldTransform(frame);
    rb.setInterpolationWorldTransform(frame);
    if (kinematic) {
        // Forces mean nothing to a kinematic body; none are kept for when it turns dynamic.
        detail::clearForces(s);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb.setLinearVelocity(toBt(s.velocity));
        rb.setAngularVelocity(toBt(s.angularVelocity));
    }
    rb.setInterpolationLinearVelocity(rb.getLinearVelocity());
    rb.setInterpolationAngularVelocity(rb.getAngularVelocity());
    // Fast bodies sweep a sphere a bit smaller than their thinnest part, so they do not
    // tunnel through thin walls.
    if (!kinematic && shape != s.empty.get()) {
        btVector3 low, high;
        shape->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 halfExtent = (high - low) * 0.5f;
        const btScalar thinnest = std::min(halfExtent.x(), std::min(halfExtent.y(), halfExtent.z()));
        rb.setCcdMotionThreshold(thinnest * 0.5f);
        rb.setCcdSweptSphereRadius(thinnest * 0.8f);
    } else {
        rb.setCcdMotionThreshold(0);
    }
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
}

} // namespace

void PhysicsWorld::Impl::rebuildBody(RigidBody& b) {
    BodyState& s = b.state();
    detachBody(b);
    if (!b.isActiveAndEnabled()) return;

    std::vector<Collider*> found;
    collectColliders(b.object(), b, found);
    std::vector<Collider*> solids, triggers;
    for (Collider* c : found) {
        ColliderState& cs = c->state();
        if (cs.body && cs.body != &b) {
            detachBody(*cs.body);
            markBody(*cs.body);
        }
        removeColliderObject(*c);
        cs.body = &b;
        if (c->shape == ColliderShape::Mesh) {
            log("Collider on '" + c->object().name() + "': triangle meshes are for static ground; ignored under a body");
            continue;
        }
        if (!ensureShape(*c)) continue;
        (c->isTrigger ? triggers : solids).push_back(c);
    }
    const bool triggerBody = solids.empty() && !triggers.empty();
    s.parts = triggerBody ? triggers : solids;
    s.riders = triggerBody ? std::vector<Collider*>{} : triggers;

    const btTransform frame = detail::bodyFrame(b);
    const bool kinematic = b.isKinematic;
    BulletTag tag{b.handle(), Handle{}, false, !kinematic, triggerBody};
    btCollisionShape* shape = bodyShape(s, frame, tag);
    setUpRigidBody(b, s, shape, frame, triggerBody);
    btRigidBody& rb = *s.rb;
    tags.set(rb, tag);
    const int layer = b.object().layer();
    const bool collides = !s.parts.empty();
    world.addRigidBody(&rb, collides ? detail::groupOf(layer) : 0, collides ? static_cast<int>(matrix.mask(layer)) : 0);
    // Bullet files static-flagged bodies asleep. Awake bodies meet it all the same; a sleeper
    // would not (Bullet skips pairs of two sleepers), so when there is one anywhere it starts
    // awake for a step. Waking costs a broadphase update (its bounds grow by the contact
    // margin), which adds up when a culler switches many on.
    const bool wake = kinematic && anySleeper();
    if (wake) rb.activate(true);
    s.inWorld = true;
    if (!kinematic) {
        s.dynamicIndex = dynamics.size();
        dynamics.push_back(&b);
    }
    s.appliedKinematic = kinematic;
    s.seenRevision = b.transform().revision();
    watchFor(b.transform(), &b, nullptr);
    // Its velocity was just set to zero, so one step awake (meeting what it overlaps) will
    // do: the coming one when this is that step's preparation.
    if (wake) wakeKinematic(b, flushingForStep ? kQuietSteps - 1 : 0);
    for (Collider* c : s.riders) addColliderObject(*c, &b, !kinematic);
}

} // namespace zw
