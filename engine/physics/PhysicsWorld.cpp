#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletState.h"
#include "engine/physics/internal/StaticBroadphase.h"

namespace zw {

using detail::BodyState;
using detail::BulletTag;
using detail::ColliderState;
using detail::colliderAt;
using detail::tagOf;

namespace {

// Points closer than this count as touching (Bullet keeps points a little apart in its manifolds).
constexpr btScalar kTouchDistance = 0.01f;

int groupOf(int layer) { return static_cast<int>(1u << (layer & 31)); }

// Broadphase filter: the layer matrix, no pairs inside one body, and at least one side that
// moves under physics (kinematic and static never meet, as in Bullet's own default).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const BulletTag* ta = tagOf(static_cast<const btCollisionObject*>(a->m_clientObject));
        const BulletTag* tb = tagOf(static_cast<const btCollisionObject*>(b->m_clientObject));
        if (!ta || !tb) return true;
        if (!ta->dynamic && !tb->dynamic) return false;
        return !(ta->body && ta->body == tb->body);
    }
};

struct PairKey {
    Handle a, b;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const {
        std::uint64_t h = (std::uint64_t(k.a.index) << 32 | k.a.generation) * 0x9E3779B97F4A7C15ull;
        h ^= (std::uint64_t(k.b.index) << 32 | k.b.generation) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};
bool handleLess(Handle x, Handle y) { return x.index != y.index ? x.index < y.index : x.generation < y.generation; }

struct NewPair {
    Ref<Collider> a, b;
    bool trigger = false;
    Vec3 point, normalOnB; // normal from b toward a
    Vec3 velA, velB;
};

Quat safeRotation(const Quat& q) { return q.normalized(); }

btTransform frameAt(const Vec3& p, const Quat& q) { return btTransform(toBt(safeRotation(q)), toBt(p)); }

} // namespace

void detail::BodyMotionState::setWorldTransform(const btTransform& t) {
    if (!owner) return;
    const Quat rot = fromBt(t.getRotation());
    const Vec3 pos = fromBt(t.getOrigin()) - rot * owner->centerOfMass;
    Transform& tr = owner->transform();
    tr.setPose(pos, rot);
    owner->state().seenRevision = tr.revision(); // our own write: nothing to push back
}

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    detail::StaticBroadphase broadphase{[](const btCollisionObject& o) {
        const BulletTag* t = tagOf(&o);
        return t && !t->body;
    }};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    CollisionMatrix matrix;
    LayerNames layerNames;

    std::vector<RigidBody*> bodies;         // registered bodies (in the world)
    std::vector<RigidBody*> dynamics;       // those in the world that move under physics
    std::vector<RigidBody*> awakeKinematic; // kinematic bodies that moved lately, until they sleep
    // Transforms of bodies and own colliders in the world; what moved is pushed to Bullet.
    TransformWatcher watcher;
    std::unordered_map<const Transform*, detail::TransformNode> nodes;
    std::uint64_t passes = 0; // pushMoved calls
    std::vector<Collider*> colliderObjects; // colliders with their own Bullet object in the world
    std::vector<PhysicsWheel*> wheels;
    std::vector<RigidBody*> wheelBodies; // scratch for physicsStep, by the index of `wheels`
    std::vector<Ref<Collider>> dirtyColliders;
    std::vector<Ref<RigidBody>> dirtyBodies;

    std::unordered_map<PairKey, bool, PairKeyHash> touching, touchingNext;
    std::vector<NewPair> newPairs;
    bool inStep = false;
    bool flushingForStep = false; // flush() runs just before a Bullet step
    std::uint64_t steps = 0;

    Impl() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Only moving objects need fresh bounds each step; moved statics are updated by hand.
        world.setForceUpdateAllAabbs(false);
    }

    // --- bookkeeping -----------------------------------------------------------------------

    void markBody(RigidBody& b) {
        if (b.state().dirty) return;
        b.state().dirty = true;
        dirtyBodies.emplace_back(b);
    }
    void markCollider(Collider& c) {
        if (c.state().dirty) return;
        c.state().dirty = true;
        dirtyColliders.emplace_back(c);
    }

    // Watches the Transform of a body (`b`) or of a collider with its own Bullet object (`c`).
    void watchFor(Transform& t, RigidBody* b, Collider* c) {
        auto [it, fresh] = nodes.try_emplace(&t);
        if (fresh && !watcher.watch(t, &it->second))
            log("Physics: another system watches the Transform of '" + t.object().name() + "'; its moves are not seen");
        if (b) it->second.body = b;
        if (c) it->second.owns.push_back(c);
    }
    void unwatchFor(Transform& t, RigidBody* b, Collider* c) {
        auto it = nodes.find(&t);
        if (it == nodes.end()) return;
        detail::TransformNode& n = it->second;
        if (b && n.body == b) n.body = nullptr;
        if (c) std::erase(n.owns, c);
        if (n.body || !n.owns.empty()) return;
        watcher.unwatch(t);
        nodes.erase(it);
    }

    void wakeKinematic(RigidBody& b, std::uint8_t quiet) {
        BodyState& s = b.state();
        s.quiet = quiet;
        if (s.awakeIndex != SIZE_MAX) return;
        s.awakeIndex = awakeKinematic.size();
        awakeKinematic.push_back(&b);
    }
    void forgetKinematic(RigidBody& b) {
        BodyState& s = b.state();
        const std::size_t i = s.awakeIndex;
        if (i >= awakeKinematic.size() || awakeKinematic[i] != &b) return;
        awakeKinematic[i] = awakeKinematic.back();
        awakeKinematic[i]->state().awakeIndex = i;
        awakeKinematic.pop_back();
        s.awakeIndex = SIZE_MAX;
    }

    static RigidBody* findBody(const Collider& c) {
        for (const Transform* t = &c.transform(); t; t = t->parent())
            for (const auto& comp : t->object().components())
                if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->isActiveAndEnabled() && rb->state().registered)
                    return rb;
        return nullptr;
    }

    void listAdd(std::vector<Collider*>& list, Collider& c) {
        c.state().listIndex = list.size();
        list.push_back(&c);
    }
    void listRemove(std::vector<Collider*>& list, Collider& c) {
        std::size_t i = c.state().listIndex;
        if (i >= list.size() || list[i] != &c) return;
        list[i] = list.back();
        list[i]->state().listIndex = i;
        list.pop_back();
        c.state().listIndex = SIZE_MAX;
    }

    void removeOwn(Collider& c) {
        ColliderState& s = c.state();
        if (s.ownInWorld) {
            world.removeCollisionObject(s.own.get());
            s.ownInWorld = false;
            listRemove(colliderObjects, c);
            unwatchFor(c.transform(), nullptr, &c);
        }
    }

    // Takes a body out of Bullet (keeping its velocities) and lets go of its colliders' shapes.
    void detachBody(RigidBody& b) {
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
        for (Collider* c : s.riders) removeOwn(*c);
        if (s.rb) s.rb->setCollisionShape(nullptr);
        s.compound.reset();
        s.parts.clear();
        s.riders.clear();
        s.tag.parts = nullptr;
        s.tag.collider = nullptr;
    }

    // --- shapes ----------------------------------------------------------------------------

    static detail::ShapeParams paramsOf(const Collider& c) {
        return {c.shape, c.center, c.size, c.radius, c.height, c.direction, c.isTrigger, c.state().meshRevision};
    }

    static Vec3 absScale(const Collider& c) {
        const Vec3 s = c.transform().lossyScale();
        return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    }

    // Builds the collider's Bullet shape when its fields or scale changed. False: no usable shape.
    bool ensureShape(Collider& c) {
        ColliderState& s = c.state();
        const detail::ShapeParams p = paramsOf(c);
        const Vec3 sc = absScale(c);
        if (s.shapeValid && s.applied == p && s.builtScale == sc) return s.shape != nullptr;
        s.shape.reset();
        s.meshArrays.reset();
        s.applied = p;
        s.builtScale = sc;
        s.shapeValid = true;
        const float k = std::max(sc.x, std::max(sc.y, sc.z));
        switch (c.shape) {
        case ColliderShape::Box: {
            const Vec3 h = Vec3::scale(c.size, sc) * 0.5f;
            s.shape = std::make_unique<btBoxShape>(btVector3(std::max(std::fabs(h.x), 1e-3f), std::max(std::fabs(h.y), 1e-3f),
                                                             std::max(std::fabs(h.z), 1e-3f)));
            break;
        }
        case ColliderShape::Sphere: s.shape = std::make_unique<btSphereShape>(std::max(c.radius * k, 1e-3f)); break;
        case ColliderShape::Capsule: {
            const int axis = std::clamp(c.direction.get(), 0, 2);
            const float along = axis == 0 ? sc.x : (axis == 1 ? sc.y : sc.z);
            const float across = axis == 0 ? std::max(sc.y, sc.z) : (axis == 1 ? std::max(sc.x, sc.z) : std::max(sc.x, sc.y));
            const float r = std::max(c.radius * across, 1e-3f);
            const float cyl = std::max(c.height * along - 2 * r, 0.0f);
            if (axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 1) s.shape = std::make_unique<btCapsuleShape>(r, cyl);
            else s.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            break;
        }
        case ColliderShape::Mesh: {
            s.meshVertices.clear();
            s.meshIndices.clear();
            for (const Vec3& v : c.vertices) {
                s.meshVertices.push_back(v.x * sc.x);
                s.meshVertices.push_back(v.y * sc.y);
                s.meshVertices.push_back(v.z * sc.z);
            }
            const auto nv = static_cast<std::int32_t>(c.vertices.size());
            bool bad = c.triangles.size() % 3 != 0;
            for (std::size_t i = 0; i + 2 < c.triangles.size(); i += 3) {
                const std::int32_t a = c.triangles[i], b = c.triangles[i + 1], d = c.triangles[i + 2];
                if (a < 0 || b < 0 || d < 0 || a >= nv || b >= nv || d >= nv) {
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
            s.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(c.vertices.size()), s.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArrays.get(), true);
            break;
        }
        default:
            log("Collider on '" + c.object().name() + "': unknown shape " + std::to_string(static_cast<int>(c.shape.get())));
            return false;
        }
        return true;
    }

    static btTransform colliderFrame(const Collider& c) {
        const Transform& t = c.transform();
        return frameAt(t.toWorldPoint(c.center), t.rotation());
    }
    static btTransform bodyFrame(const RigidBody& b) {
        const Transform& t = b.transform();
        const Quat q = safeRotation(t.rotation());
        return frameAt(t.position() + q * b.centerOfMass, q);
    }

    // --- filing ----------------------------------------------------------------------------

    void addOwn(Collider& c, RigidBody* body, bool dynamic) {
        ColliderState& s = c.state();
        if (!s.own) s.own = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *s.own;
        o.setCollisionShape(s.shape.get());
        o.setWorldTransform(colliderFrame(c));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        s.tag = BulletTag{body, &c, nullptr, dynamic, c.isTrigger};
        o.setUserPointer(&s.tag);
        // Statics wait for a moving partner; triggers riding on a body stay awake to meet sleepers.
        o.forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        const int layer = c.object().layer();
        world.addCollisionObject(&o, groupOf(layer), static_cast<int>(matrix.mask(layer)));
        s.ownInWorld = true;
        listAdd(colliderObjects, c);
        watchFor(c.transform(), nullptr, &c);
    }

    void fileStatic(Collider& c) {
        removeOwn(c);
        c.state().body = nullptr;
        if (!c.isActiveAndEnabled()) return;
        if (!ensureShape(c)) return;
        addOwn(c, nullptr, false);
    }

    void collectColliders(SceneObject& o, RigidBody& b, std::vector<Collider*>& out) {
        if (!o.activeInHierarchy()) return;
        for (const auto& comp : o.components()) {
            if (auto* other = dynamic_cast<RigidBody*>(comp.get()); other && other != &b && other->isActiveAndEnabled() &&
                                                                   other->state().registered)
                return; // that subtree belongs to another body
        }
        for (const auto& comp : o.components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->isActiveAndEnabled() && c->state().registered)
                out.push_back(c);
        for (Transform* ch : o.transform().children()) collectColliders(ch->object(), b, out);
    }

    void rebuildBody(RigidBody& b) {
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
            removeOwn(*c);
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

        const btTransform frame = bodyFrame(b);
        const btTransform toLocal = frame.inverse();
        btCollisionShape* shape = nullptr;
        s.tag = BulletTag{&b, nullptr, nullptr, !b.isKinematic, triggerBody};
        if (s.parts.size() == 1) {
            const btTransform local = toLocal * colliderFrame(*s.parts[0]);
            const bool identity = local.getOrigin().length2() < 1e-10f &&
                                  std::fabs(std::fabs(local.getRotation().getW()) - 1) < 1e-6f;
            if (identity) {
                shape = s.parts[0]->state().shape.get();
                s.tag.collider = s.parts[0];
            }
        }
        if (!shape && !s.parts.empty()) {
            s.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.parts.size()));
            for (Collider* c : s.parts) s.compound->addChildShape(toLocal * colliderFrame(*c), c->state().shape.get());
            shape = s.compound.get();
            s.tag.parts = &s.parts;
        }
        if (!shape) {
            if (!s.empty) s.empty = std::make_unique<btEmptyShape>();
            shape = s.empty.get();
        }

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
        const btScalar btMass = kinematic ? 0 : mass;
        s.motion.owner = &b;
        s.motion.target = frame;
        if (!s.rb) {
            btRigidBody::btRigidBodyConstructionInfo info(btMass, &s.motion, shape, inertia);
            s.rb = std::make_unique<btRigidBody>(info);
        } else {
            s.rb->setCollisionShape(shape);
            s.rb->setMassProps(btMass, inertia);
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
        rb.setUserPointer(&s.tag);
        if (kinematic) {
            // Forces mean nothing to a kinematic body; none are kept for when it turns dynamic.
            s.force = s.impulse = s.accel = s.velChange = Vec3{};
            s.torque = s.angImpulse = s.angAccel = s.angVelChange = Vec3{};
            s.pending = false;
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
            btVector3 mn, mx;
            shape->getAabb(btTransform::getIdentity(), mn, mx);
            const btVector3 ext = (mx - mn) * 0.5f;
            const btScalar r = std::min(ext.x(), std::min(ext.y(), ext.z()));
            rb.setCcdMotionThreshold(r * 0.5f);
            rb.setCcdSweptSphereRadius(r * 0.8f);
        } else {
            rb.setCcdMotionThreshold(0);
        }
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
        const int layer = b.object().layer();
        const bool collides = !s.parts.empty();
        world.addRigidBody(&rb, collides ? groupOf(layer) : 0, collides ? static_cast<int>(matrix.mask(layer)) : 0);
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
        for (Collider* c : s.riders) addOwn(*c, &b, !kinematic);
    }

    // Whether a body moving under physics sleeps now; looked at once per flush.
    int sleepers = -1; // -1: not looked at yet
    bool anySleeper() {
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

    void flush() {
        sleepers = -1;
        for (int guard = 0; (!dirtyColliders.empty() || !dirtyBodies.empty()) && guard < 16; ++guard) {
            std::vector<Ref<Collider>> cols;
            cols.swap(dirtyColliders);
            for (auto& ref : cols) {
                Collider* c = ref.get();
                if (!c) continue;
                ColliderState& s = c->state();
                s.dirty = false;
                if (!s.registered) continue;
                RigidBody* nb = findBody(*c);
                if (s.body && s.body != nb) {
                    detachBody(*s.body);
                    markBody(*s.body);
                    s.body = nullptr;
                }
                if (nb) markBody(*nb);
                else fileStatic(*c);
            }
            std::vector<Ref<RigidBody>> bods;
            bods.swap(dirtyBodies);
            for (auto& ref : bods) {
                RigidBody* b = ref.get();
                if (!b) continue;
                b->state().dirty = false;
                if (b->state().registered) rebuildBody(*b);
            }
        }
    }

    // Steps a kinematic body stands still before it sleeps: Bullet works out its velocity from
    // the last move in the first, as zero in the second.
    static constexpr std::uint8_t kQuietSteps = 2;

    // Pushes what moved since the last pass to Bullet (kinematic bodies, statics, teleported
    // dynamic bodies): only the watched Transforms that moved are visited. Changed fields and
    // layers have marked their bodies and colliders dirty already (flush rebuilds them).
    // `beforeStep`: a Bullet step follows (queries between steps also bring Bullet up to date).
    void pushMoved(bool beforeStep) {
        ++passes;
        watcher.takeMoved([this](Transform&, void* user) {
            const auto& n = *static_cast<const detail::TransformNode*>(user);
            if (n.body) pushBody(*n.body);
            for (Collider* c : n.owns) pushOwn(*c);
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

    void pushBody(RigidBody& b) {
        BodyState& s = b.state();
        if (!s.inWorld || s.dirty) return; // a rebuild reads the Transform anyway
        const std::uint32_t rev = b.transform().revision();
        if (rev == s.seenRevision) return;
        s.seenRevision = rev;
        const btTransform f = bodyFrame(b);
        btRigidBody& rb = *s.rb;
        if (s.appliedKinematic) {
            s.motion.target = f;
            rb.setWorldTransform(f);
            s.pushedAt = passes;
            wakeKinematic(b, 0);
        } else {
            rb.setWorldTransform(f);
            rb.setInterpolationWorldTransform(f);
        }
        rb.activate(true);
        world.updateSingleAabb(&rb);
    }

    void pushOwn(Collider& c) {
        ColliderState& s = c.state();
        if (!s.ownInWorld || s.dirty) return;
        btCollisionObject& o = *s.own;
        o.setWorldTransform(colliderFrame(c));
        world.updateSingleAabb(&o);
    }

    void prepare(bool beforeStep = false) {
        pushMoved(beforeStep);
        flushingForStep = beforeStep;
        flush();
        flushingForStep = false;
    }

    void applyForces(float dt) {
        for (RigidBody* b : dynamics) {
            BodyState& s = b->state();
            s.stepVelocity = s.rb->getLinearVelocity();
            s.stepAngular = s.rb->getAngularVelocity();
            s.stepCom = s.rb->getCenterOfMassPosition();
            if (!s.pending) continue;
            s.pending = false;
            {
                btRigidBody& rb = *s.rb;
                const float m = rb.getMass();
                rb.applyCentralForce(toBt(s.force + s.accel * m));
                rb.applyCentralImpulse(toBt(s.impulse + s.velChange * m));
                rb.applyTorque(toBt(s.torque));
                rb.applyTorqueImpulse(toBt(s.angImpulse));
                if (!(s.angAccel == Vec3{}) || !(s.angVelChange == Vec3{}))
                    rb.setAngularVelocity(rb.getAngularVelocity() + toBt(s.angVelChange + s.angAccel * dt));
                rb.activate();
                s.stepVelocity = rb.getLinearVelocity();
                s.stepAngular = rb.getAngularVelocity();
            }
            s.force = s.impulse = s.accel = s.velChange = Vec3{};
            s.torque = s.angImpulse = s.angAccel = s.angVelChange = Vec3{};
        }
    }

    void applyDrag(float dt) {
        for (RigidBody* b : dynamics) {
            BodyState& s = b->state();
            if (!s.rb->isActive()) continue;
            if (b->drag > 0) s.rb->setLinearVelocity(s.rb->getLinearVelocity() / (1 + b->drag * dt));
            if (b->angularDrag > 0) s.rb->setAngularVelocity(s.rb->getAngularVelocity() / (1 + b->angularDrag * dt));
        }
    }

    static Vec3 velocityAt(const Collider& c, const btVector3& p) {
        const RigidBody* b = c.state().body;
        if (!b || !b->state().inWorld) return {};
        const BodyState& s = b->state();
        if (s.appliedKinematic) return fromBt(s.rb->getVelocityInLocalPoint(p - s.rb->getCenterOfMassPosition()));
        return fromBt(s.stepVelocity + s.stepAngular.cross(p - s.stepCom));
    }

    // Pairs touching after this step; those not touching before become events.
    void gatherContacts() {
        touchingNext.clear();
        newPairs.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int np = m->getNumContacts();
            if (np == 0) continue;
            const BulletTag* ta = tagOf(m->getBody0());
            const BulletTag* tb = tagOf(m->getBody1());
            if (!ta || !tb || (!ta->body && !tb->body)) continue;
            for (int k = 0; k < np; ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                if (p.getDistance() > kTouchDistance) continue;
                Collider* ca = colliderAt(ta, p.m_index0);
                Collider* cb = colliderAt(tb, p.m_index1);
                if (!ca || !cb || ca == cb) continue;
                PairKey key{ca->handle(), cb->handle()};
                if (handleLess(key.b, key.a)) std::swap(key.a, key.b);
                if (!touchingNext.emplace(key, true).second) continue;
                if (touching.count(key)) continue;
                const btVector3 point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
                newPairs.push_back(NewPair{Ref<Collider>(ca), Ref<Collider>(cb), ca->isTrigger || cb->isTrigger, fromBt(point),
                                           fromBt(p.m_normalWorldOnB), velocityAt(*ca, point), velocityAt(*cb, point)});
            }
        }
        touching.swap(touchingNext);
    }

    static void deliver(SceneObject& o, const std::function<void(Component&)>& call) {
        for (std::size_t i = 0; i < o.components().size(); ++i) {
            Component* comp = o.components()[i].get();
            if (comp->isActiveAndEnabled()) call(*comp);
        }
    }
    static void deliverBoth(Collider& self, const std::function<void(Component&)>& call) {
        SceneObject& own = self.object();
        deliver(own, call);
        RigidBody* b = self.state().body;
        if (b && &b->object() != &own && b->object().activeInHierarchy()) deliver(b->object(), call);
    }

    void dispatch() {
        std::vector<NewPair> events;
        events.swap(newPairs);
        for (NewPair& e : events) {
            for (int side = 0; side < 2; ++side) {
                Collider* self = (side == 0 ? e.a : e.b).get();
                Collider* other = (side == 0 ? e.b : e.a).get();
                if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) break;
                if (e.trigger) {
                    deliverBoth(*self, [other](Component& c) { c.onTriggerEnter(*other); });
                } else {
                    Contact ct;
                    ct.collider = other;
                    ct.rigidBody = other->state().body;
                    ct.thisCollider = self;
                    ct.point = e.point;
                    ct.normal = side == 0 ? e.normalOnB : -e.normalOnB;
                    ct.relativeVelocity = side == 0 ? e.velA - e.velB : e.velB - e.velA;
                    deliverBoth(*self, [&ct](Component& c) { c.onCollisionEnter(ct); });
                }
            }
        }
    }

    void refileAll() {
        for (RigidBody* b : bodies) markBody(*b);
        for (Collider* c : std::vector<Collider*>(colliderObjects))
            if (!c->state().body) markCollider(*c);
    }
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave first (the World destroys objects before systems); anything
    // still filed is taken out so no Bullet object outlives its world.
    for (RigidBody* b : std::vector<RigidBody*>(impl_->bodies)) {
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
        impl_->removeOwn(*c);
        c->state().registered = false;
        c->physics_ = nullptr;
    }
    for (auto& ref : impl_->dirtyColliders)
        if (Collider* c = ref.get()) {
            c->state().registered = false;
            c->physics_ = nullptr;
        }
    for (PhysicsWheel* w : impl_->wheels) w->physics_ = nullptr;
}

PhysicsWorld* PhysicsWorld::of(World& w) { return w.system<PhysicsWorld>(); }

Vec3 PhysicsWorld::gravity() const { return fromBt(impl_->world.getGravity()); }
void PhysicsWorld::setGravity(const Vec3& g) {
    impl_->world.setGravity(toBt(g));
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
    if (!settings.loadFile(path, error)) return false;
    setLayerNames(settings.layers);
    setCollisionMatrix(settings.matrix);
    return true;
}

std::size_t PhysicsWorld::objectCount() const { return static_cast<std::size_t>(impl_->world.getNumCollisionObjects()); }
std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::physicsStep(World&, float dt) {
    Impl& I = *impl_;
    I.prepare(true);
    I.inStep = true;
    // Each wheel's body, looked up once: the wheels share its mass.
    std::vector<RigidBody*>& on = I.wheelBodies;
    on.resize(I.wheels.size());
    for (std::size_t i = 0; i < on.size(); ++i)
        if ((on[i] = I.wheels[i]->attachedRigidbody())) on[i]->state().wheelCount = 0;
    for (RigidBody* b : on)
        if (b) ++b->state().wheelCount;
    for (std::size_t i = 0; i < on.size(); ++i) I.wheels[i]->step(*this, dt, on[i], on[i] ? on[i]->state().wheelCount : 1);
    I.applyForces(dt);
    I.world.stepSimulation(dt, 0);
    I.applyDrag(dt);
    I.inStep = false;
    ++I.steps;
    I.gatherContacts();
    I.dispatch();
}

// --- queries -----------------------------------------------------------------------------------

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& centre, float radius, std::uint32_t layerMask) {
    Impl& I = *impl_;
    if (!I.inStep) I.prepare();
    std::vector<Collider*> out;
    if (!(radius > 0)) return out;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));

    struct Callback final : btCollisionWorld::ContactResultCallback {
        std::uint32_t mask = 0;
        const btCollisionObject* probe = nullptr;
        std::vector<Collider*>* out = nullptr;
        bool needsCollision(btBroadphaseProxy* p) const override {
            return (static_cast<std::uint32_t>(p->m_collisionFilterGroup) & mask) != 0;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            if (cp.getDistance() > 1e-4f) return 0;
            const bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* o = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            Collider* c = colliderAt(tagOf(o), firstIsProbe ? i1 : i0);
            if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
            return 0;
        }
    } cb;
    cb.mask = layerMask;
    cb.probe = &probe;
    cb.out = &out;
    I.world.contactTest(&probe, cb);
    return out;
}

namespace {
// The nearest collider along a ray (the closest-hit callback, with our filters).
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    std::uint32_t mask = 0;
    bool triggers = true;
    const RigidBody* ignore = nullptr;
    int child = -1;
    bool needsCollision(btBroadphaseProxy* p) const override {
        if (!(static_cast<std::uint32_t>(p->m_collisionFilterGroup) & mask)) return false;
        const BulletTag* t = tagOf(static_cast<const btCollisionObject*>(p->m_clientObject));
        if (!t || (!t->collider && !t->parts)) return false;
        if (!triggers && t->trigger) return false;
        return !(ignore && t->body == ignore);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};
} // namespace

bool PhysicsWorld::castRay(const Vec3& origin, const Vec3& unitDir, float maxDistance, std::uint32_t layerMask,
                           bool hitTriggers, const RigidBody* ignore, RayHit& hit) {
    const btVector3 from = toBt(origin), to = toBt(origin + unitDir * maxDistance);
    RayCallback cb(from, to);
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    cb.ignore = ignore;
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    const BulletTag* t = tagOf(cb.m_collisionObject);
    Collider* c = colliderAt(t, cb.child);
    if (!c && t) c = t->collider ? t->collider : (t->parts && !t->parts->empty() ? t->parts->front() : nullptr);
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld).normalized();
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = c;
    hit.rigidBody = t ? t->body : nullptr;
    return true;
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit,
                           std::uint32_t layerMask, bool hitTriggers, const RigidBody* ignore) {
    Impl& I = *impl_;
    if (!I.inStep) I.prepare();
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
    s.force = s.impulse = s.accel = s.velChange = Vec3{};
    s.torque = s.angImpulse = s.angAccel = s.angVelChange = Vec3{};
    s.pending = false;
    auto& list = impl_->bodies;
    if (s.listIndex < list.size() && list[s.listIndex] == &b) {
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
    impl_->removeOwn(c);
    if (RigidBody* b = s.body) {
        impl_->detachBody(*b); // its compound points at this collider's shape
        impl_->markBody(*b);
    }
    s.body = nullptr;
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (!c.state().registered) return;
    c.state().shapeValid = false;
    if (RigidBody* b = c.state().body) {
        impl_->detachBody(*b);
        impl_->markBody(*b);
    }
    impl_->markCollider(c);
}

void PhysicsWorld::colliderFieldsChanged(Collider& c) {
    ColliderState& s = c.state();
    if (!s.registered) return;
    if (s.body) impl_->markBody(*s.body); // its compound (or its riding) is built from the fields
    else impl_->markCollider(c);
}

void PhysicsWorld::colliderLayerChanged(Collider& c) {
    // Parts of a body are filed under the body's layer; only own Bullet objects carry theirs.
    if (c.state().ownInWorld) colliderFieldsChanged(c);
}

void PhysicsWorld::bodyChanged(RigidBody& b) {
    if (b.state().registered) impl_->markBody(b);
}

void PhysicsWorld::addWheel(PhysicsWheel& w) {
    if (std::find(impl_->wheels.begin(), impl_->wheels.end(), &w) == impl_->wheels.end()) impl_->wheels.push_back(&w);
}
void PhysicsWorld::removeWheel(PhysicsWheel& w) { std::erase(impl_->wheels, &w); }

SceneObject& Contact::otherObject() const { return collider->object(); }

} // namespace zw
