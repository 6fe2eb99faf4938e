// Which pairs Bullet looks at, and the touches that began in a step with their hooks.
//
// After each step the manifolds are read into the set of collider pairs that touch now; a pair
// that did not touch after the step before is a new touch. Its hooks (onTriggerEnter,
// onCollisionEnter) run on both sides once the whole list is made, so a hook that destroys or
// moves something does not change what the others hear of this step.
#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace zw {

using detail::BulletTag;

namespace {

// Points closer than this count as touching (Bullet keeps points a little apart in its manifolds).
constexpr btScalar kTouchDistance = 0.01f;

bool handleLess(Handle x, Handle y) { return x.index != y.index ? x.index < y.index : x.generation < y.generation; }

// The velocity of a collider's material at a world point, as it went into the step.
Vec3 velocityAt(const Collider& c, const btVector3& point) {
    const RigidBody* b = c.state().body;
    if (!b || !b->state().inWorld) return {};
    const detail::BodyState& s = b->state();
    if (s.appliedKinematic) return fromBt(s.rb->getVelocityInLocalPoint(point - s.rb->getCenterOfMassPosition()));
    return fromBt(s.stepVelocity + s.stepAngular.cross(point - s.stepCom));
}

void deliver(SceneObject& o, const std::function<void(Component&)>& call) {
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        Component* comp = o.components()[i].get();
        if (comp->isActiveAndEnabled()) call(*comp);
    }
}

// To the collider's own object, and to its body's object when that is another one.
void deliverBoth(Collider& self, const std::function<void(Component&)>& call) {
    SceneObject& colliderObject = self.object();
    deliver(colliderObject, call);
    RigidBody* b = self.state().body;
    if (b && &b->object() != &colliderObject && b->object().activeInHierarchy()) deliver(b->object(), call);
}

} // namespace

namespace detail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const BulletTag* tagA = tags->of(static_cast<const btCollisionObject*>(a->m_clientObject));
    const BulletTag* tagB = tags->of(static_cast<const btCollisionObject*>(b->m_clientObject));
    if (!tagA || !tagB) return true;
    if (!tagA->dynamic && !tagB->dynamic) return false;
    return !(tagA->body != Handle{} && tagA->body == tagB->body);
}

std::size_t TouchKeyHash::operator()(const TouchKey& key) const {
    std::uint64_t h = (std::uint64_t(key.a.index) << 32 | key.a.generation) * 0x9E3779B97F4A7C15ull;
    h ^= (std::uint64_t(key.b.index) << 32 | key.b.generation) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
}

} // namespace detail

void PhysicsWorld::Impl::gatherContacts() {
    touchingNext.clear();
    newTouches.clear();
    const int manifoldCount = dispatcher.getNumManifolds();
    for (int i = 0; i < manifoldCount; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int pointCount = manifold->getNumContacts();
        if (pointCount == 0) continue;
        const BulletTag* tagA = tags.of(manifold->getBody0());
        const BulletTag* tagB = tags.of(manifold->getBody1());
        if (!tagA || !tagB || (tagA->body == Handle{} && tagB->body == Handle{})) continue;
        for (int p = 0; p < pointCount; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > kTouchDistance) continue;
            Collider* colliderA = detail::colliderAt(*tagA, point.m_index0);
            Collider* colliderB = detail::colliderAt(*tagB, point.m_index1);
            if (!colliderA || !colliderB || colliderA == colliderB) continue;
            detail::TouchKey key{colliderA->handle(), colliderB->handle()};
            if (handleLess(key.b, key.a)) std::swap(key.a, key.b);
            if (!touchingNext.emplace(key, true).second) continue;
            if (touching.count(key)) continue;
            const btVector3 at = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
            newTouches.push_back(detail::NewTouch{Ref<Collider>(colliderA), Ref<Collider>(colliderB),
                                                  colliderA->isTrigger || colliderB->isTrigger, fromBt(at),
                                                  fromBt(point.m_normalWorldOnB), velocityAt(*colliderA, at),
                                                  velocityAt(*colliderB, at)});
        }
    }
    touching.swap(touchingNext);
}

void PhysicsWorld::Impl::dispatch() {
    std::vector<detail::NewTouch> events;
    events.swap(newTouches);
    for (detail::NewTouch& e : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side == 0 ? e.a : e.b).get();
            Collider* other = (side == 0 ? e.b : e.a).get();
            if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) break;
            if (e.trigger) {
                deliverBoth(*self, [other](Component& c) { c.onTriggerEnter(*other); });
            } else {
                Contact contact;
                contact.collider = other;
                contact.rigidBody = other->state().body;
                contact.thisCollider = self;
                contact.point = e.point;
                contact.normal = side == 0 ? e.normalOnB : -e.normalOnB;
                contact.relativeVelocity = side == 0 ? e.velA - e.velB : e.velB - e.velA;
                deliverBoth(*self, [&contact](Component& c) { c.onCollisionEnter(contact); });
            }
        }
    }
}

} // namespace zw
