// Which Bullet object a collider gets, the tags those objects carry, and rebuilding what was
// marked dirty (bodies are built in Bodies.cpp).
//
// A collider under a registered body is part of that body's shape; a trigger riding on a body
// with solid colliders gets a Bullet object of its own that moves with it, and so does every
// static collider.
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

namespace {

// Records the slot in the collider itself, so listRemove needs no search. There is one listIndex
// per collider, so it can sit in only one such list at a time.
void listAdd(std::vector<Collider*>& list, Collider& c) {
    c.state().listIndex = list.size();
    list.push_back(&c);
}

// Fills the gap with the last entry: removing A from [A, B, C] gives [C, B], with C's index now 0.
// Order is not kept. A collider that is not listed holds SIZE_MAX and fails the range check.
void listRemove(std::vector<Collider*>& list, Collider& c) {
    const std::size_t i = c.state().listIndex;
    if (i >= list.size() || list[i] != &c) return;
    list[i] = list.back();
    list[i]->state().listIndex = i;
    list.pop_back();
    // Must come last: when c is itself the last entry, the lines above have just written its old
    // index back.
    c.state().listIndex = SIZE_MAX;
}

} // namespace

// --- tags ------------------------------------------------------------------------------------

namespace detail {

// A new slot may grow the vector and move its storage, so a pointer got from of() must not be held
// across this call.
void TagTable::set(btCollisionObject& object, const BulletTag& tag) {
    int slot = object.getUserIndex();
    if (slot < 0 || static_cast<std::size_t>(slot) >= tags_.size()) {
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            slot = static_cast<int>(tags_.size());
            tags_.emplace_back();
        }
        object.setUserIndex(slot);
    }
    tags_[static_cast<std::size_t>(slot)] = tag;
}

void TagTable::clear(btCollisionObject& object) {
    const int slot = object.getUserIndex();
    if (slot < 0 || static_cast<std::size_t>(slot) >= tags_.size()) return;
    tags_[static_cast<std::size_t>(slot)] = BulletTag{};
    freeSlots_.push_back(slot);
    // With the index at -1 a second clear returns early, so a slot cannot enter the free list
    // twice and end up shared by two objects.
    object.setUserIndex(-1);
}

RigidBody* bodyOf(const BulletTag& tag) { return static_cast<RigidBody*>(Object::resolve(tag.body)); }

Collider* colliderAt(const BulletTag& tag, int childIndex) {
    if (!tag.compound) return static_cast<Collider*>(Object::resolve(tag.collider));
    const RigidBody* body = bodyOf(tag);
    if (!body) return nullptr;
    // Bullet's child index works here because bodyShape adds the compound's children in the order
    // of `parts`; the two must stay in step.
    const std::vector<Collider*>& parts = body->state().parts;
    return childIndex >= 0 && static_cast<std::size_t>(childIndex) < parts.size() ? parts[static_cast<std::size_t>(childIndex)]
                                                                                   : nullptr;
}

} // namespace detail

// --- bookkeeping -----------------------------------------------------------------------------

void PhysicsWorld::Impl::markBody(RigidBody& b) {
    // The flag keeps a body to one queue entry until flush clears it.
    if (b.state().dirty) return;
    b.state().dirty = true;
    dirtyBodies.emplace_back(b);
}

void PhysicsWorld::Impl::markCollider(Collider& c) {
    if (c.state().dirty) return;
    c.state().dirty = true;
    dirtyColliders.emplace_back(c);
}

void PhysicsWorld::Impl::watchFor(Transform& t, RigidBody* b, Collider* c) {
    auto [it, fresh] = nodes.try_emplace(&t);
    // The watcher keeps the node's address and pushMoved casts it back, so a node has to stay put
    // while it is watched. Body and colliders on one Transform share a single watch.
    if (fresh && !watcher.watch(t, &it->second))
        log("Physics: another system watches the Transform of '" + t.object().name() + "'; its moves are not seen");
    if (b) it->second.body = b;
    if (c) it->second.colliders.push_back(c);
}

void PhysicsWorld::Impl::unwatchFor(Transform& t, RigidBody* b, Collider* c) {
    auto it = nodes.find(&t);
    if (it == nodes.end()) return;
    detail::TransformNode& node = it->second;
    if (b && node.body == b) node.body = nullptr;
    if (c) std::erase(node.colliders, c);
    // The watch lasts until the last user of the node is gone, and ends before the node it points
    // to is erased.
    if (node.body || !node.colliders.empty()) return;
    watcher.unwatch(t);
    nodes.erase(it);
}

// The nearest body wins, starting at the collider's own object. A disabled or unregistered body is
// passed over, so its colliders fall to the next one further up.
RigidBody* PhysicsWorld::Impl::findBody(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->object().components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->isActiveAndEnabled() && rb->state().registered)
                return rb;
    return nullptr;
}

void PhysicsWorld::Impl::collectColliders(SceneObject& o, RigidBody& b, std::vector<Collider*>& out) {
    if (!o.activeInHierarchy()) return;
    // A full pass before any collider is taken, since the other body may come later in the
    // component list than the colliders.
    for (const auto& comp : o.components()) {
        if (auto* other = dynamic_cast<RigidBody*>(comp.get());
            other && other != &b && other->isActiveAndEnabled() && other->state().registered)
            return; // that subtree belongs to another body
    }
    for (const auto& comp : o.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->isActiveAndEnabled() && c->state().registered)
            out.push_back(c);
    for (Transform* child : o.transform().children()) collectColliders(child->object(), b, out);
}

// --- a collider's own object -----------------------------------------------------------------

void PhysicsWorld::Impl::addColliderObject(Collider& c, RigidBody* body, bool dynamic) {
    // Expects a built shape and a collider whose object is out of the world; both callers run
    // removeColliderObject and ensureShape first.
    ColliderState& s = c.state();
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    o.setWorldTransform(detail::colliderFrame(c));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Filed before the object enters the world, because PairFilter lets an untagged object through
    // on its masks alone. A trigger riding on a kinematic body has dynamic false, so it pairs only
    // with dynamic partners.
    tags.set(o, BulletTag{body ? body->handle() : Handle{}, c.handle(), false, dynamic, c.isTrigger});
    // Statics wait for a moving partner; triggers riding on a body stay awake to meet sleepers.
    o.forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const int layer = c.object().layer();
    world.addCollisionObject(&o, detail::groupOf(layer), static_cast<int>(matrix.mask(layer)));
    s.objectInWorld = true;
    listAdd(colliderObjects, c);
    watchFor(c.transform(), nullptr, &c);
}

void PhysicsWorld::Impl::removeColliderObject(Collider& c) {
    ColliderState& s = c.state();
    // Lets callers pass a collider that has no object in the world. The btCollisionObject itself
    // is kept for the next addColliderObject.
    if (!s.objectInWorld) return;
    world.removeCollisionObject(s.object.get());
    tags.clear(*s.object);
    s.objectInWorld = false;
    listRemove(colliderObjects, c);
    unwatchFor(c.transform(), nullptr, &c);
}

void PhysicsWorld::Impl::fileStatic(Collider& c) {
    // Runs before the early returns, so a disabled collider, or one without a usable shape, ends
    // up out of the world.
    removeColliderObject(c);
    c.state().body = nullptr;
    if (!c.isActiveAndEnabled()) return;
    if (!ensureShape(c)) return;
    addColliderObject(c, nullptr, false);
}

void PhysicsWorld::Impl::flush() {
    sleepers = -1;
    // rebuildBody may take a collider from another body and mark that one, which needs a further
    // round. After 16 rounds whatever is left stays queued for the next flush.
    for (int guard = 0; (!dirtyColliders.empty() || !dirtyBodies.empty()) && guard < 16; ++guard) {
        std::vector<Ref<Collider>> colliders;
        // Swapped out so that marks made during the loop go to a fresh list instead of growing the
        // one being walked.
        colliders.swap(dirtyColliders);
        for (auto& ref : colliders) {
            Collider* c = ref.get();
            if (!c) continue;
            ColliderState& s = c->state();
            s.dirty = false;
            if (!s.registered) continue;
            RigidBody* newBody = findBody(*c);
            if (s.body && s.body != newBody) {
                // The old body is taken apart at once, so its shape no longer refers to this
                // collider, and is queued to be rebuilt from what remains.
                detachBody(*s.body);
                markBody(*s.body);
                s.body = nullptr;
            }
            // Only marked here: three dirty colliders under one body lead to one rebuild below,
            // not three.
            if (newBody) markBody(*newBody);
            else fileStatic(*c);
        }
        std::vector<Ref<RigidBody>> bodiesToBuild;
        bodiesToBuild.swap(dirtyBodies);
        for (auto& ref : bodiesToBuild) {
            RigidBody* b = ref.get();
            if (!b) continue;
            // Cleared before the rebuild, so a body that loses a collider to a later one in this
            // list can be queued again.
            b->state().dirty = false;
            if (b->state().registered) rebuildBody(*b);
        }
    }
}

void PhysicsWorld::Impl::refileAll() {
    for (RigidBody* b : bodies) markBody(*b);
    // Triggers riding on a body are left out, as rebuilding their body files them again.
    for (Collider* c : std::vector<Collider*>(colliderObjects))
        if (!c->state().body) markCollider(*c);
}

} // namespace zw
