/*
 * Runs one World's rigid-body physics on Bullet and answers sphere and ray queries against it.
 * Components enter through the add, remove and changed hooks, which keep the registration flags
 * and lists and mark what has to be rebuilt. physicsStep() then calls prepare(), steps the wheels,
 * applies forces, advances Bullet and dispatches contacts, in that order. Queries made outside a
 * step call prepare() themselves. The tag table in Impl leads from a Bullet object back to its
 * collider and body, and filters, queries and ray hits all share it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace zw {

using detail::BodyState;
using detail::BulletTag;
using detail::ColliderState;

PhysicsWorld::Impl::Impl()
    : broadphase([this](const btCollisionObject& o) {
          const BulletTag* tag = tags.of(&o);
          // True only for a tagged object whose body handle is null; an object without a tag gives
          // false.
          return tag && tag->body == Handle{};
      }) {
    filter.tags = &tags;
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet keeps just this pointer, so the filter must live as long as the pair cache can call
    // it.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Only moving objects need fresh bounds each step; moved statics are updated by hand.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave first (the World destroys objects before systems); anything
    // still filed is taken out so no Bullet object outlives its world.
    for (RigidBody* b : std::vector<RigidBody*>(impl_->bodies)) {
        // Both lists are walked before detachBody(), as removeBody() also copies them before that
        // call.
        for (Collider* c : b->state().parts) {
            c->state().registered = false;
            c->physics_ = nullptr;
        }
        for (Collider* c : b->state().riders) {
            c->state().registered = false;
            c->physics_ = nullptr;
        }
        impl_->detachBody(*b);
        b->state().registered = false;
        b->physics_ = nullptr;
    }
    for (Collider* c : std::vector<Collider*>(impl_->colliderObjects)) {
        impl_->removeColliderObject(*c);
        c->state().registered = false;
        c->physics_ = nullptr;
    }
    // These may sit in neither of the lists above, and a ref whose collider is gone gives null and
    // is skipped.
    for (auto& ref : impl_->dirtyColliders)
        if (Collider* c = ref.get()) {
            c->state().registered = false;
            c->physics_ = nullptr;
        }
    // With a null pointer the wheel's onDisable() skips removeWheel() and so does not call into a
    // destroyed world.
    for (PhysicsWheel* w : impl_->wheels) w->physics_ = nullptr;
}

PhysicsWorld* PhysicsWorld::of(World& w) { return w.system<PhysicsWorld>(); }

Vec3 PhysicsWorld::gravity() const { return fromBt(impl_->world.getGravity()); }
void PhysicsWorld::setGravity(const Vec3& g) {
    impl_->world.setGravity(toBt(g));
    // Bullet holds gravity per body, and its world-level call passes over sleeping ones. Setting
    // it here and waking the body keeps a resting object from ignoring the new direction.
    for (RigidBody* b : impl_->bodies)
        if (b->useGravity && b->state().rb && !b->state().appliedKinematic) {
            b->state().rb->setGravity(toBt(g));
            b->state().rb->activate();
        }
}

const CollisionMatrix& PhysicsWorld::collisionMatrix() const { return impl_->matrix; }
void PhysicsWorld::setCollisionMatrix(const CollisionMatrix& m) {
    if (m == impl_->matrix) return;
    impl_->matrix = m;
    impl_->refileAll();
}
const LayerNames& PhysicsWorld::layerNames() const { return impl_->layerNames; }
void PhysicsWorld::setLayerNames(const LayerNames& names) { impl_->layerNames = names; }
bool PhysicsWorld::loadSettings(const std::string& path, std::string* error) {
    PhysicsSettings settings;
    // The file is read into a local, so a failure returns before anything in the world has
    // changed.
    if (!settings.loadFile(path, error)) return false;
    setLayerNames(settings.layers);
    setCollisionMatrix(settings.matrix);
    setSleepAfter(settings.sleepAfter);
    return true;
}

// The lookup captures this object, so it may be used only while this PhysicsWorld exists.
void PhysicsWorld::addedTo(World& world) {
    // Read at each lookup, so settings loaded after this still count.
    world.setLayerLookup([this](std::string_view name, std::string* error) {
        return impl_->layerNames.layerByName(name, error);
    });
}

std::size_t PhysicsWorld::objectCount() const { return static_cast<std::size_t>(impl_->world.getNumCollisionObjects()); }
std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }
float PhysicsWorld::sleepAfter() const { return impl_->sleepAfter; }
// The limits are wider than those for the settings file: 0 becomes 0.01 and infinity becomes 1e6.
void PhysicsWorld::setSleepAfter(float seconds) { impl_->sleepAfter = std::clamp(seconds, 0.01f, 1e6f); }

void PhysicsWorld::physicsStep(World&, float dt) {
    Impl& physics = *impl_;
    physics.prepare(true);
    // While this is set, raycast() and overlapSphere() skip prepare(). It is cleared before
    // dispatch(), so a query made from there prepares again.
    physics.inStep = true;
    // Each wheel's body, looked up once: the wheels share its mass.
    std::vector<RigidBody*>& wheelBody = physics.wheelBodies;
    wheelBody.resize(physics.wheels.size());
    // All counts are zeroed before any is raised, because wheels of one car share the counter.
    // With four wheels it is zeroed four times, then counted to 4, and a 1200 kg body gives each
    // wheel a share of 300 kg. Doing both in one loop would leave it at 1.
    for (std::size_t i = 0; i < wheelBody.size(); ++i)
        if ((wheelBody[i] = physics.wheels[i]->attachedRigidbody())) wheelBody[i]->state().wheelCount = 0;
    for (RigidBody* b : wheelBody)
        if (b) ++b->state().wheelCount;
    // A wheel without a body gets a null pointer and only spins freely, so the count of 1 has no
    // effect there.
    for (std::size_t i = 0; i < wheelBody.size(); ++i)
        physics.wheels[i]->step(*this, dt, wheelBody[i], wheelBody[i] ? wheelBody[i]->state().wheelCount : 1);
    // Must follow the wheels, whose step adds this step's suspension and tyre forces to the
    // bodies.
    physics.applyForces(dt);
    // Bullet keeps the time to sleep in one global; each world sets its own before it steps.
    gDeactivationTime = physics.sleepAfter;
    // With 0 substeps Bullet advances once by exactly dt, without splitting or interpolating, so
    // the caller decides the step size.
    physics.world.stepSimulation(dt, 0);
    physics.applyDrag(dt);
    physics.inStep = false;
    ++physics.steps;
    physics.gatherContacts();
    physics.dispatch();
}

// --- queries -----------------------------------------------------------------------------------

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& centre, float radius, std::uint32_t layerMask) {
    if (!impl_->inStep) impl_->prepare();
    std::vector<Collider*> out;
    // Written as a negation so that NaN is turned away along with zero and negative radii.
    if (!(radius > 0)) return out;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));

    struct Callback final : btCollisionWorld::ContactResultCallback {
        std::uint32_t mask = 0;
        const btCollisionObject* probe = nullptr;
        const detail::TagTable* tags = nullptr;
        std::vector<Collider*>* out = nullptr;
        // Replaces Bullet's two-way group and mask test: only the candidate's group bits count, so
        // the collision matrix does not limit this query.
        bool needsCollision(btBroadphaseProxy* p) const override {
            return (static_cast<std::uint32_t>(p->m_collisionFilterGroup) & mask) != 0;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            // Bullet also reports pairs that are close but still apart. A gap of 0.01 is dropped
            // here, while touching or overlapping points pass.
            if (cp.getDistance() > 1e-4f) return 0;
            // The probe can arrive on either side, and the child index has to be taken from the
            // same side as the other object.
            const bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* o = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            const BulletTag* tag = tags->of(o);
            Collider* c = tag ? detail::colliderAt(*tag, firstIsProbe ? i1 : i0) : nullptr;
            // One collider can report several contact points but is listed once.
            if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
            return 0;
        }
    } cb;
    cb.mask = layerMask;
    cb.probe = &probe;
    cb.tags = &impl_->tags;
    cb.out = &out;
    impl_->world.contactTest(&probe, cb);
    return out;
}

namespace {
// The nearest collider along a ray (the closest-hit callback, with our filters).
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    std::uint32_t mask = 0;
    bool triggers = true;
    Handle ignore;
    const detail::TagTable* tags = nullptr;
    int child = -1;
    bool needsCollision(btBroadphaseProxy* p) const override {
        if (!(static_cast<std::uint32_t>(p->m_collisionFilterGroup) & mask)) return false;
        const BulletTag* tag = tags->of(static_cast<const btCollisionObject*>(p->m_clientObject));
        if (!tag || (tag->collider == Handle{} && !tag->compound)) return false; // a body with no collider
        if (!triggers && tag->trigger) return false;
        // The null test matters: objects without a body carry a null handle too, so comparing
        // alone would make a ray with nothing to ignore pass through all static ground.
        return !(ignore != Handle{} && tag->body == ignore);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Kept here because the base class does not store the shape info. Each accepted hit is at
        // least as near as the last, so the index left at the end belongs to the closest one.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};
} // namespace

// Does not call prepare(), so callers must have done so; the wheels rely on physicsStep() for it.
// unitDir must have length 1, or the distance is wrong.
bool PhysicsWorld::castRay(const Vec3& origin, const Vec3& unitDir, float maxDistance, std::uint32_t layerMask,
                           bool hitTriggers, const RigidBody* ignore, RayHit& hit) {
    const btVector3 from = toBt(origin), to = toBt(origin + unitDir * maxDistance);
    RayCallback cb(from, to);
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    cb.ignore = ignore ? ignore->handle() : Handle{};
    cb.tags = &impl_->tags;
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    const BulletTag* tag = impl_->tags.of(cb.m_collisionObject);
    Collider* c = tag ? detail::colliderAt(*tag, cb.child) : nullptr;
    if (!c && tag && tag->compound) c = detail::colliderAt(*tag, 0); // no child index: the body's first part
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld).normalized();
    // The fraction runs along the whole ray. For a wheel with reach 0.8, a fraction of 0.75 gives
    // 0.6, and less the radius of 0.5 that leaves a travel of 0.1.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = c;
    hit.rigidBody = tag ? detail::bodyOf(*tag) : nullptr;
    return true;
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit,
                           std::uint32_t layerMask, bool hitTriggers, const RigidBody* ignore) {
    if (!impl_->inStep) impl_->prepare();
    // Normalizing makes maxDistance and the reported distance world units for a direction of any
    // length; a zero direction counts as a miss. On a miss the caller's hit is left untouched.
    const Vec3 dir = direction.normalized();
    if (dir == Vec3{} || !(maxDistance > 0)) return false;
    RayHit h;
    if (!castRay(origin, dir, maxDistance, layerMask, hitTriggers, ignore, h)) return false;
    if (hit) {
        hit->point = h.point;
        hit->normal = h.normal;
        hit->distance = h.distance;
        hit->collider = h.collider;
        hit->rigidBody = h.rigidBody;
    }
    return true;
}

// --- component hooks ---------------------------------------------------------------------------

void PhysicsWorld::addBody(RigidBody& b) {
    BodyState& s = b.state();
    if (s.registered) return;
    s.registered = true;
    // Taken before push_back, so it is the slot the body is about to fill; removeBody() uses it to
    // avoid a search.
    s.listIndex = impl_->bodies.size();
    impl_->bodies.push_back(&b);
    impl_->markBody(b);
    // Colliders below it that were static (or filed under a parent body) move onto it.
    std::vector<Collider*> below;
    impl_->collectColliders(b.object(), b, below);
    for (Collider* c : below) impl_->markCollider(*c);
}

void PhysicsWorld::removeBody(RigidBody& b) {
    BodyState& s = b.state();
    if (!s.registered) return;
    std::vector<Collider*> held = s.parts;
    held.insert(held.end(), s.riders.begin(), s.riders.end());
    impl_->detachBody(b);
    s.registered = false;
    detail::clearForces(s);
    auto& list = impl_->bodies;
    if (s.listIndex < list.size() && list[s.listIndex] == &b) {
        // The last body moves into the gap: removing A from A, B, C leaves C, B, with C's index
        // now 0. If b is itself last, the next line writes b's own index, so the reset to SIZE_MAX
        // has to come afterwards.
        list[s.listIndex] = list.back();
        list[s.listIndex]->state().listIndex = s.listIndex;
        list.pop_back();
    }
    s.listIndex = SIZE_MAX;
    // Its colliders fall back to static (or to a body further up).
    for (Collider* c : held) {
        c->state().body = nullptr;
        impl_->markCollider(*c);
    }
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.state().registered) return;
    c.state().registered = true;
    impl_->markCollider(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    ColliderState& s = c.state();
    if (!s.registered) return;
    s.registered = false;
    impl_->removeColliderObject(c);
    if (RigidBody* b = s.body) {
        impl_->detachBody(*b); // its compound points at this collider's shape
        impl_->markBody(*b);
    }
    s.body = nullptr;
}

// For changes that make the built shape useless: it is invalidated, and the body using it is
// detached at once instead of only being marked.
void PhysicsWorld::colliderChanged(Collider& c) {
    if (!c.state().registered) return;
    c.state().shapeValid = false;
    if (RigidBody* b = c.state().body) {
        impl_->detachBody(*b);
        impl_->markBody(*b);
    }
    impl_->markCollider(c);
}

// Lighter than colliderChanged(): the shape stays valid, and only the body or the lone collider is
// marked, not both.
void PhysicsWorld::colliderFieldsChanged(Collider& c) {
    ColliderState& s = c.state();
    if (!s.registered) return;
    if (s.body) impl_->markBody(*s.body); // its compound (or its riding) is built from the fields
    else impl_->markCollider(c);
}

void PhysicsWorld::colliderLayerChanged(Collider& c) {
    // Parts of a body are filed under the body's layer; only colliders' own objects carry theirs.
    if (c.state().objectInWorld) colliderFieldsChanged(c);
}

void PhysicsWorld::bodyChanged(RigidBody& b) {
    if (b.state().registered) impl_->markBody(b);
}

void PhysicsWorld::addWheel(PhysicsWheel& w) {
    // A second entry would step the wheel twice and count it twice in its body's mass share.
    if (std::find(impl_->wheels.begin(), impl_->wheels.end(), &w) == impl_->wheels.end()) impl_->wheels.push_back(&w);
}
void PhysicsWorld::removeWheel(PhysicsWheel& w) { std::erase(impl_->wheels, &w); }

// Requires a contact whose collider is set, since it is dereferenced directly.
SceneObject& Contact::otherObject() const { return collider->object(); }

} // namespace zw
