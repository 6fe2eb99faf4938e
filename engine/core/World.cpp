/*
 * Drives scene objects and their components from creation to release, calling their hooks in a
 * fixed order each frame. New components wait in pending lists and a start queue, then join the
 * sorted lists that the phases walk. Destruction goes in stages: a request is queued, teardown
 * runs the hooks and marks things dead, freeObject moves ownership to the graveyards, and
 * compactLists drops raw pointers before the graveyards are emptied. Hooks can change the world
 * while a loop is calling them, so many loops here work on swapped-out queues, on Refs that are
 * looked up again, or by index.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/ReflectCopy.h"

namespace zw {

World::World() : activeScene_(std::make_unique<Scene>()) {}

World::~World() {
    // Routines first (their frames may hold Refs), then every object with its hooks, while the
    // systems the hooks talk to are still alive.
    routines_.destroyAll();
    // A copy, because hooks run by teardown may add roots or move objects to and from the root
    // while this loop runs.
    std::vector<SceneObject*> roots = roots_;
    for (SceneObject* r : roots) teardown(*r, true);
    // Every hook has run; what is left is freeing. No list, index or table outlives the world, so
    // the per-object bookkeeping of a free (swap-removes, name counts, list pruning) is skipped,
    // and objects go in bulk, newest first, which is the order the allocator takes back cheapest.
    // All components go before any object, as when a scene is switched away: a component's
    // destructor may still look at other objects.
    for (auto& c : componentGraveyard_) c.reset(); // destroyed earlier in the frame, still held
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        SceneObject& o = **it;
        if (!o.destroying_) { // templates and anything unattached leave without hooks
            o.destroying_ = true;
            o.activeInHierarchy_ = false;
            for (auto& c : o.components_) {
                if (c->enabledState_) components_.left(*c);
                c->dead_ = true;
            }
        }
        o.freed_ = true;
        while (!o.components_.empty()) o.components_.pop_back();
    }
    while (!objects_.empty()) objects_.pop_back();
    componentGraveyard_.clear();
    objectGraveyard_.clear();
}

std::optional<int> World::layerByName(std::string_view name, std::string* error) const {
    // An installed lookup has the last word, including on the error text. Without one no name
    // resolves, and `error` may be null.
    if (layerLookup_) return layerLookup_(name, error);
    if (error) *error = "unknown layer \"" + std::string(name.substr(0, 40)) + (name.size() > 40 ? "..." : "") +
                        "\" (no layer has a name: this world has no physics)";
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// The frame

void World::frame(float realDt) {
    // Input comes before the clock and the hooks, so everything below works with this frame's
    // input.
    for (auto& s : systems_) s->pollInput(*this);

    // With maxDelta at 0.1, a stall of 2 seconds counts as 0.1 and a negative time as 0. The limit
    // applies before the time scale, and so also bounds how many fixed steps a long stall can
    // bring on.
    time_.unscaledDelta = std::min(std::max(realDt, 0.0f), time_.maxDelta);
    time_.delta = time_.unscaledDelta * time_.scale;
    time_.now += time_.delta;
    time_.unscaledNow += time_.unscaledDelta;
    ++time_.frameCount;

    // runPhase skips components that have not started, so this must come first for new ones to
    // take part in this frame's physics steps and updates.
    runStartPhase();

    // What is left over carries to the next frame: from an empty accumulator, with a fixedDelta of
    // 0.02, a delta of 0.05 gives two steps and leaves 0.01.
    time_.accumulator += time_.delta;
    const float frameDelta = time_.delta;
    while (time_.accumulator >= time_.fixedDelta) {
        // Hooks that read time_.delta during a step get the step's length; the frame's own delta
        // is put back after the loop.
        time_.delta = time_.fixedDelta;
        time_.inPhysicsStep = true;
        runPhase(physicsList_, &Component::onPhysicsStep);
        for (auto& s : systems_) s->physicsStep(*this, time_.fixedDelta);
        time_.inPhysicsStep = false;
        time_.accumulator -= time_.fixedDelta;
    }
    time_.delta = frameDelta;

    runPhase(updateList_, &Component::onUpdate);
    // Between the two phases, so routines see the results of onUpdate, and onLateUpdate sees what
    // the routines did.
    routines_.resumeReady(time_);
    runPhase(lateList_, &Component::onLateUpdate);
    for (auto& s : systems_) s->render(*this);
    endOfFrame();
}

void World::runStartPhase() {
    // An onStart may spawn objects whose components must start in this same frame.
    for (int guard = 0; !startQueue_.empty() && guard < 1000; ++guard) {
        // The queue is swapped out so that an onStart can queue more components without disturbing
        // this loop. Those form the next round; after 1000 rounds the rest stays queued for the
        // next frame.
        std::vector<Component*> batch;
        batch.swap(startQueue_);
        std::stable_sort(batch.begin(), batch.end(), orderLess);
        for (Component* c : batch) {
            // Cleared even if the component is skipped below, or a later wake could not queue it
            // again.
            c->queuedStart_ = false;
            if (c->dead_ || c->started_ || !c->isActiveAndEnabled()) continue;
            // Set before the hook, so that an onStart which disables and re-enables its own
            // component does not queue it a second time.
            c->started_ = true;
            c->onStart();
        }
    }
}

// Calls one hook on the list's components in order. A component created by a hook lands in a
// pending list and is not visited in this pass; one added during a physics step may be merged
// before onUpdate, but is passed over until it has started.
void World::runPhase(std::vector<Component*>& list, void (Component::*hook)()) {
    mergePendingLists();
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->dead_ || !c->started_ || !c->enabled_ || !c->object_->activeInHierarchy_) continue;
        (c->*hook)();
    }
}

void World::mergePendingLists() {
    auto merge = [](std::vector<Component*>& list, std::vector<Component*>& pending) {
        if (pending.empty()) return;
        // Just the newcomers are sorted; the list is in order already, which inplace_merge
        // requires. Orders 0 and 10 with a pending 5 become 0, 5, 10.
        std::stable_sort(pending.begin(), pending.end(), orderLess);
        // Kept as an offset, since the insert may reallocate and invalidate iterators.
        const auto mid = static_cast<std::ptrdiff_t>(list.size());
        list.insert(list.end(), pending.begin(), pending.end());
        std::inplace_merge(list.begin(), list.begin() + mid, list.end(), orderLess);
        pending.clear();
    };
    merge(updateList_, pendingUpdate_);
    merge(physicsList_, pendingPhysics_);
    merge(lateList_, pendingLate_);
}

void World::endOfFrame() {
    // destroy only queues the target, so it goes in the processDestroys call below, in this same
    // frame.
    for (auto& t : timedDestroys_)
        if (t.target && time_.now >= t.at) {
            destroy(*t.target);
            t.target = nullptr;
        }
    std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.target; });
    processDestroys();
    for (auto& s : systems_) s->endFrame(*this);
    processDestroys(); // anything a scene switch's hooks asked for
}

// Works in rounds, components before objects, because onDisable and onDestroy may queue more.
// After 100 rounds, what remains waits for the next call.
void World::processDestroys() {
    // Nothing queued (most frames): the lists hold nothing dead to compact.
    if (destroyQueue_.empty() && destroyComponentQueue_.empty()) return;
    for (int guard = 0; (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) && guard < 100; ++guard) {
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponentQueue_);
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c || c->dead_) continue;
            SceneObject& o = *c->object_;
            // Sleeping comes first so that onDisable precedes onDestroy. A component that was
            // never created gets neither hook.
            if (o.activeInHierarchy_) sleepComponent(*c);
            stopRoutines(*c, nullptr);
            if (c->created_) c->onDestroy();
            c->dead_ = true;
            auto& list = o.components_;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) {
                    // Ownership moves to the graveyard instead of ending here: the phase lists and
                    // the start queue may still hold the raw pointer until compactLists has run.
                    componentGraveyard_.push_back(std::move(*it));
                    list.erase(it);
                    break;
                }
        }
        std::vector<Ref<SceneObject>> objs;
        objs.swap(destroyQueue_);
        // All hooks of this batch run before any of its objects is freed, so an onDestroy can
        // still reach the others. A child queued together with its parent is already marked
        // destroying_ and is not torn down twice.
        for (auto& ref : objs)
            if (SceneObject* o = ref.get(); o && !o->destroying_) teardown(*o, true);
        for (auto& ref : objs)
            if (SceneObject* o = ref.get()) freeObject(*o);
        pruneFreed(); // the next round's hooks must not meet freed objects
    }
    // compactLists reads dead_ and freed_ through the raw pointers, so it must run before the
    // graveyards release the memory.
    compactLists();
    componentGraveyard_.clear();
    objectGraveyard_.clear();
}

// ---------------------------------------------------------------------------------------------
// Building objects

SceneObject& World::build(std::string name, SceneObject* parent, Build kind) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    // The object's own place in objects_, which lets freeObject remove it without a search.
    // Whatever moves an entry must update it.
    o.ownerIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) {
        o.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&o.transform_);
        // Tells switchScene that subtrees it collected earlier may no longer match the links.
        ++Transform::linkEdits_;
        o.transform_.markDirty();
        o.template_ = parent->template_;
        o.scene_ = parent->scene_;
    } else {
        o.template_ = kind == Build::Template;
        // A pending root has no scene yet; spawnCopy or switchScene sets it before the hooks run.
        o.scene_ = kind == Build::Live ? activeScene_.get() : nullptr;
    }
    if (kind == Build::Live && !o.template_) registerLive(o);
    return o;
}

SceneObject& World::create(std::string name, SceneObject* parent) {
    SceneObject& o = build(std::move(name), parent, Build::Live);
    if (o.activeInHierarchy_)
        for (std::size_t i = 0; i < o.components_.size(); ++i) wakeComponent(*o.components_[i]);
    return o;
}

// Makes an object findable and puts its components in line for the phases, without calling hooks.
// The parent must be registered first, because the active flag is derived from the parent's;
// collectSubtree's order sees to that.
void World::registerLive(SceneObject& o) {
    ++liveChanges_;
    o.live_ = true;
    names_.add(o.name_, o);
    tags_.add(o.tag_, o);
    Transform* p = o.transform_.parent_;
    if (!p) roots_.push_back(&o);
    o.activeInHierarchy_ = o.activeSelf_ && (!p || p->object_->activeInHierarchy_);
    for (auto& c : o.components_) registerComponent(*c);
}

void World::registerComponent(Component& c) {
    // Numbers rise in order of registration and break ties between equal execution orders in
    // orderLess.
    c.seq_ = nextSeq_++;
    c.order_ = c.executionOrderValue();
    // The mask decides which lists the component joins, so it costs nothing in phases it has no
    // hook for.
    const unsigned mask = c.hookMask();
    if (mask & kHookUpdate) pendingUpdate_.push_back(&c);
    if (mask & kHookPhysicsStep) pendingPhysics_.push_back(&c);
    if (mask & kHookLateUpdate) pendingLate_.push_back(&c);
}

// Appends parents before their children, depth first: A with children B and D, where B has a child
// C, gives A, B, C, D.
void World::collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (std::size_t i = 0; i < root.transform_.children_.size(); ++i)
        collectSubtree(root.transform_.children_[i]->object(), out);
}

void World::awaken(SceneObject& root) {
    std::vector<SceneObject*> all;
    collectSubtree(root, all);
    awakenAll(all);
}

// Registers the whole set before waking any of it, so an onCreate can already find the other
// active objects by name or tag.
void World::awakenAll(const std::vector<SceneObject*>& all) {
    for (SceneObject* o : all)
        if (!o->live_ && !o->template_) registerLive(*o);
    // A hook may destroy objects further down the list, so each is looked up again through its Ref
    // before use.
    std::vector<Ref<SceneObject>> refs(all.begin(), all.end());
    for (auto& r : refs) {
        SceneObject* o = r.get();
        if (!o || o->destroying_ || !o->activeInHierarchy_) continue;
        // By index with the size read anew, since a hook may add components and reallocate the
        // vector.
        for (std::size_t i = 0; i < o->components_.size(); ++i) wakeComponent(*o->components_[i]);
    }
}

void World::componentAdded(Component& c) {
    SceneObject& o = *c.object_;
    if (!o.live_) return; // built objects wake later, templates never
    registerComponent(c);
    if (o.activeInHierarchy_) wakeComponent(c);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle of components

void World::wakeComponent(Component& c) {
    if (c.dead_) return;
    // enabled_ is not looked at yet: a disabled component on an active object still gets onCreate,
    // once, and its onEnable waits. The flag goes up before the hook, so a wake from inside
    // onCreate does not repeat it.
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
    }
    // Checked after onCreate, which may have disabled the component or deactivated its object.
    if (c.dead_ || !c.object_->activeInHierarchy_ || !c.enabled_) return;
    // enabledState_ records that onEnable was called without an onDisable since, whereas enabled_
    // is the requested setting. The two differ while the object is inactive.
    if (!c.enabledState_) {
        c.enabledState_ = true;
        ++liveChanges_;
        components_.entered(c);
        c.onEnable();
    }
    if (!c.started_) queueStart(c);
}

void World::sleepComponent(Component& c) {
    // Without a preceding onEnable there is no onDisable. The flag drops before the hook, so a
    // nested call returns here.
    if (!c.enabledState_) return;
    c.enabledState_ = false;
    ++liveChanges_;
    components_.left(c);
    c.onDisable();
}

void World::queueStart(Component& c) {
    // The flag keeps a component from standing in the queue twice when it is toggled before its
    // onStart.
    if (c.queuedStart_ || c.started_) return;
    c.queuedStart_ = true;
    startQueue_.push_back(&c);
}

void World::componentEnabledChanged(Component& c) {
    // On an inactive object the new setting is only stored; wakeComponent reads it when the object
    // becomes active.
    if (!c.object_->activeInHierarchy_) return;
    if (c.enabled_) wakeComponent(c);
    else sleepComponent(c);
}

// Updates the flags of a whole subtree and collects the objects that flipped, calling no hooks, so
// the first hook already sees the final state everywhere. A child with activeSelf_ false does not
// flip with its parent and is not collected.
void World::refreshActive(SceneObject& o, bool parentActive, std::vector<SceneObject*>& changed) {
    const bool now = o.live_ && o.activeSelf_ && parentActive;
    if (now != o.activeInHierarchy_) {
        o.activeInHierarchy_ = now;
        changed.push_back(&o);
    }
    for (Transform* c : o.transform_.children_) refreshActive(c->object(), now, changed);
}

void World::objectActiveChanged(SceneObject& obj) {
    Transform* p = obj.transform_.parent_;
    std::vector<SceneObject*> changed;
    refreshActive(obj, !p || p->object_->activeInHierarchy_, changed);
    std::vector<Ref<SceneObject>> refs(changed.begin(), changed.end());
    for (auto& r : refs) {
        SceneObject* o = r.get();
        if (!o) continue;
        // The flag is read now, not remembered from the walk: if an earlier hook switched the
        // object back, the current state decides.
        if (o->activeInHierarchy_) {
            for (std::size_t i = 0; i < o->components_.size(); ++i) wakeComponent(*o->components_[i]);
        } else {
            // sleepComponent does not touch routines, so they are stopped here, before onDisable
            // runs.
            stopRoutinesOf(*o);
            for (std::size_t i = 0; i < o->components_.size(); ++i) sleepComponent(*o->components_[i]);
        }
    }
}

void World::objectReparented(SceneObject& obj) {
    ++liveChanges_;
    Transform* p = obj.transform_.parent_;
    // Keeps the rule that a live object has a live parent or none. The move back preserves the
    // world pose.
    if (p && !p->object_->live_) {
        log("SceneObject '" + obj.name_ + "' moved under an object that is not in the scene; moved back to the root");
        obj.transform_.setParent(nullptr, true);
        return;
    }
    // The parent link has changed by now, so membership in roots_ is what tells whether the object
    // was a root before the move.
    const bool isRoot = std::find(roots_.begin(), roots_.end(), &obj) != roots_.end();
    if (p && isRoot) removeRoot(obj);
    if (!p && !isRoot) roots_.push_back(&obj);
    // A move to the root leaves scene_ as it was, so an object taken from under a kept one, with a
    // null scene_, still outlives a scene switch.
    if (p) obj.scene_ = p->object_->scene_;
    objectActiveChanged(obj);
}

void World::objectRenamed(SceneObject& obj, const std::string& oldName) {
    // The object already carries the new name, so the caller has to supply the old one to find the
    // entry.
    names_.remove(oldName, obj);
    names_.add(obj.name_, obj);
}

void World::objectRetagged(SceneObject& obj, const std::string& oldTag) {
    tags_.remove(oldTag, obj);
    tags_.add(obj.tag_, obj);
}

void World::removeRoot(SceneObject& obj) { std::erase(roots_, &obj); }

// ---------------------------------------------------------------------------------------------
// Spawning

SceneObject& World::copyHierarchy(SceneObject& original, SceneObject* parent, Build kind) {
    // Filled for the whole subtree before any reflected field is copied, so a reference to an
    // object later in the walk can be mapped to its copy too.
    RefRemap remap;
    std::vector<std::pair<Component*, Component*>> pairs;
    auto copyNode = [&](auto& self, SceneObject& src, SceneObject* dstParent) -> SceneObject& {
        // Pending keeps the copy out of the tables and lists, so no hook sees it half built.
        SceneObject& dst = build(src.name_, dstParent, Build::Pending);
        dst.tag_ = src.tag_;
        dst.layer_ = src.layer_;
        dst.activeSelf_ = src.activeSelf_;
        dst.transform_.localPosition_ = src.transform_.localPosition_;
        dst.transform_.localRotation_ = src.transform_.localRotation_;
        dst.transform_.localScale_ = src.transform_.localScale_;
        dst.transform_.markDirty();
        remap[&src] = &dst;
        for (const auto& c : src.components_) {
            if (c->dead_) continue;
            auto copy = c->createSame();
            copy->object_ = &dst;
            copy->enabled_ = c->enabled_;
            remap[c.get()] = copy.get();
            pairs.emplace_back(c.get(), copy.get());
            dst.components_.push_back(std::move(copy));
        }
        for (std::size_t i = 0; i < src.transform_.children_.size(); ++i)
            self(self, src.transform_.children_[i]->object(), &dst);
        return dst;
    };
    SceneObject& root = copyNode(copyNode, original, parent);
    // Without a parent, local values are world values. A child at local x = 1 under an unrotated,
    // unscaled parent at x = 10 must therefore be given x = 11, not 1.
    if (!parent && original.transform_.parent_) {
        // A copy of a child object lands at its original's world placement.
        root.transform_.localPosition_ = original.transform_.position();
        root.transform_.localRotation_ = original.transform_.rotation();
        root.transform_.localScale_ = original.transform_.lossyScale();
        root.transform_.markDirty();
    }
    for (auto& [src, dst] : pairs)
        copyReflected([s = src](Reflect& r) { s->reflect(r); }, [d = dst](Reflect& r) { d->reflect(r); }, &remap);
    // build marked the nodes as Pending, so the template flag is set here on the whole subtree,
    // not just its root.
    if (kind == Build::Template) {
        std::vector<SceneObject*> all;
        collectSubtree(root, all);
        for (SceneObject* o : all) o->template_ = true;
    }
    return root;
}

SceneObject& World::spawn(SceneObject& original, SceneObject* parent) { return spawnCopy(original, parent, nullptr); }

SceneObject& World::spawn(SceneObject& original, const Vec3& position, const Quat& rotation, SceneObject* parent) {
    const Pose pose{position, rotation};
    return spawnCopy(original, parent, &pose);
}

// The order matters: pose and scene are settled before awaken runs onCreate and onEnable, so those
// hooks see the object where it belongs.
SceneObject& World::spawnCopy(SceneObject& original, SceneObject* parent, const Pose* pose) {
    SceneObject& root = copyHierarchy(original, parent, Build::Pending);
    if (pose) root.transform_.setPose(pose->position, pose->rotation);
    if (!parent) root.scene_ = activeScene_.get();
    // Children of a pending root took its scene before it was set.
    std::vector<SceneObject*> all;
    collectSubtree(root, all);
    for (SceneObject* o : all) o->scene_ = root.scene_;
    awaken(root);
    return root;
}

// ---------------------------------------------------------------------------------------------
// Destroying

void World::destroy(SceneObject& obj) {
    if (obj.template_) {
        log("destroy: '" + obj.name_ + "' is a template; ignored");
        return;
    }
    // Already on its way (asked twice, by a timer, or with a parent): one free is enough.
    if (obj.destroying_ || obj.freed_) return;
    // The object stays complete and active until processDestroys runs, so it may still get hooks
    // and be found in the meantime.
    destroyQueue_.emplace_back(obj);
}

// Asking twice is allowed: the second entry finds the component dead or gone and is skipped.
void World::destroy(Component& c) { destroyComponentQueue_.emplace_back(c); }

// Counted in scaled time: at a time scale of 0.5, 2 seconds take 4 real ones. The Ref lets the
// object go earlier by another route.
void World::destroyAfter(SceneObject& obj, float seconds) { timedDestroys_.push_back({Ref<SceneObject>(obj), time_.now + seconds}); }

void World::keepAcrossLoads(SceneObject& obj) {
    // switchScene decides root by root, so a mark on a child would not save it from its parent's
    // removal. A null scene_ is the mark.
    if (obj.transform_.parent_) {
        log("keepAcrossLoads: '" + obj.name_ + "' is not a root object; ignored");
        return;
    }
    std::vector<SceneObject*> all;
    collectSubtree(obj, all);
    for (SceneObject* o : all) o->scene_ = nullptr;
}

void World::stopRoutinesOf(SceneObject& obj) {
    for (auto& c : obj.components_) stopRoutines(*c, nullptr);
}

void World::teardown(SceneObject& root, bool runHooks) {
    std::vector<SceneObject*> all;
    collectSubtree(root, all);
    // Marked before any hook runs, so a hook that calls destroy on a member of this subtree queues
    // nothing.
    for (SceneObject* o : all) o->destroying_ = true;
    for (SceneObject* o : all) {
        stopRoutinesOf(*o);
        if (runHooks && o->activeInHierarchy_)
            for (std::size_t i = 0; i < o->components_.size(); ++i) sleepComponent(*o->components_[i]);
    }
    // A separate pass, so the subtree's onDisable calls are done before its first onDestroy.
    // Inactive objects got no onDisable above, but their created components still get onDestroy.
    if (runHooks)
        for (SceneObject* o : all)
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.created_ && !c.dead_) {
                    c.dead_ = true; // onDestroy runs once
                    c.onDestroy();
                }
            }
    for (SceneObject* o : all) {
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) {
            if (c->enabledState_) components_.left(*c); // torn down without its hooks
            c->dead_ = true;
        }
    }
}

void World::freeObject(SceneObject& root) {
    // A second free of one object (its parent went first, or it was queued twice) would
    // swap-remove whatever now sits at its stale index in the owner table.
    if (root.freed_) return;
    // An object that was not torn down before is retired here without hooks.
    if (!root.destroying_) teardown(root, false);
    // Only a flag for a root: pruneFreed later takes all freed roots out in one scan. The children
    // stay linked, so the walk below still finds them.
    if (root.transform_.parent_) root.transform_.detachFromParent();
    else if (root.live_) rootFreed_ = true;
    std::vector<SceneObject*> all;
    collectSubtree(root, all);
    for (SceneObject* o : all) {
        o->freed_ = true;
        if (o->live_) {
            names_.noteFreed(o->name_);
            tags_.noteFreed(o->tag_);
        }
        for (auto& c : o->components_) componentGraveyard_.push_back(std::move(c));
        o->components_.clear();
        // Swap-remove from the owner table.
        const std::size_t idx = o->ownerIndex_;
        assert(objects_[idx].get() == o && "the owner table and the object disagree on its place");
        // The last entry takes the freed one's place: freeing A from A, B, C leaves C, B, and C's
        // index becomes 0. Freeing the last entry swaps it with itself.
        std::swap(objects_[idx], objects_.back());
        objects_[idx]->ownerIndex_ = idx;
        objectGraveyard_.push_back(std::move(objects_.back()));
        objects_.pop_back();
    }
}

void World::announceQuit() {
    // A hook may create or destroy objects: walk a snapshot, and skip what is gone meanwhile.
    std::vector<Ref<Component>> live;
    for (const auto& o : objects_) {
        if (o->freed_ || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (c->enabled() && !c->dead_) live.emplace_back(c.get());
    }
    // Asked again at the moment of the call, since an earlier onQuit may have disabled the
    // component or its object.
    for (const Ref<Component>& c : live)
        if (c && c->isActiveAndEnabled()) c->onQuit();
}

// Does at once what processDestroys does at the end of the frame. The object and its components
// are released before this returns, so the caller must not use `obj` afterwards.
void World::destroyImmediate(SceneObject& obj) {
    teardown(obj, true);
    freeObject(obj);
    compactLists();
    componentGraveyard_.clear();
    objectGraveyard_.clear();
}

void World::pruneFreed() {
    auto freed = [](const SceneObject* o) { return o->freed_; };
    // The scan is skipped unless a live root was freed. It reads freed_ from the objects, so they
    // must still be in the graveyard.
    if (rootFreed_) std::erase_if(roots_, freed);
    rootFreed_ = false;
    names_.pruneFreed();
    tags_.pruneFreed();
}

// Takes dead components and freed objects out of the lists that hold raw pointers. Call it before
// clearing the graveyards, as the tests read the things being removed.
void World::compactLists() {
    pruneFreed();
    components_.prune();
    auto dead = [](Component* c) { return c->dead_; };
    std::erase_if(updateList_, dead);
    std::erase_if(physicsList_, dead);
    std::erase_if(lateList_, dead);
    std::erase_if(pendingUpdate_, dead);
    std::erase_if(pendingPhysics_, dead);
    std::erase_if(pendingLate_, dead);
    std::erase_if(startQueue_, dead);
    routines_.dropFinished();
}

// ---------------------------------------------------------------------------------------------
// Scenes

void World::switchScene(std::string name, int buildIndex, const std::vector<SceneObject*>& pendingRoots) {
    std::vector<SceneObject*> old;
    // Roots without a scene were kept by keepAcrossLoads and stay, along with their children.
    for (SceneObject* r : roots_)
        if (r->scene_) old.push_back(r);
    // All old roots finish their hooks before the first is freed, so a hook may still look at
    // objects under another root.
    for (SceneObject* r : old) teardown(*r, true);
    for (SceneObject* r : old) freeObject(*r);
    compactLists();
    componentGraveyard_.clear();
    objectGraveyard_.clear();

    // Replaced only once the old objects are gone, as their scene_ points at the Scene being
    // released here.
    activeScene_ = std::make_unique<Scene>(Scene{std::move(name), buildIndex});
    // Each root's objects are walked once for both steps, unless a hook of an earlier root
    // changed some parent-child link meanwhile (then the subtree is walked afresh, as before).
    std::vector<std::vector<SceneObject*>> subtrees(pendingRoots.size());
    for (std::size_t i = 0; i < pendingRoots.size(); ++i) {
        collectSubtree(*pendingRoots[i], subtrees[i]);
        for (SceneObject* o : subtrees[i]) o->scene_ = activeScene_.get();
    }
    // Taken after all subtrees are collected; a later difference means a hook created or moved a
    // child, so the saved lists are no longer relied on.
    const std::uint64_t links = Transform::linkEdits_;
    for (std::size_t i = 0; i < pendingRoots.size(); ++i) {
        if (Transform::linkEdits_ == links) awakenAll(subtrees[i]);
        else awaken(*pendingRoots[i]);
        // Swapping with an empty vector gives the memory back, which clear() would not.
        std::vector<SceneObject*>().swap(subtrees[i]);
    }
}

// ---------------------------------------------------------------------------------------------
// Lookups

SceneObject* World::find(std::string_view name) const {
    // Several objects may share a name; the first active one in the table's order is returned, and
    // inactive ones are passed over.
    if (const auto* named = names_.find(name))
        for (SceneObject* o : *named)
            if (o->activeInHierarchy_) return o;
    return nullptr;
}

// Returns a list of its own, so the caller may create or retag objects while walking it. The
// pointers are plain and do not follow an object's destruction.
std::vector<SceneObject*> World::findWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    if (const auto* tagged = tags_.find(tag))
        for (SceneObject* o : *tagged)
            if (o->activeInHierarchy_) out.push_back(o);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Routines

void World::startRoutine(Component& owner, const std::string& name, Routine r) {
    routines_.start(*this, owner, name, std::move(r));
}

// A null name stops all routines of the owner, which is how the destroy and deactivate paths call
// it.
void World::stopRoutines(Component& owner, const std::string* name) { routines_.stop(owner, name); }

std::size_t World::routineCount() const { return routines_.count(); }

// The lower execution order goes first, then the earlier registration: (order 0, seq 7), (-5, 9),
// (0, 3) sort as (-5, 9), (0, 3), (0, 7).
bool World::orderLess(const Component* a, const Component* b) {
    if (a->order_ != b->order_) return a->order_ < b->order_;
    return a->seq_ < b->seq_;
}

} // namespace zw
