// Transform: an object's placement, local to its parent, with the world pose derived and cached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace zw {

class SceneObject;
class Transform;

// The largest coordinate, scale or size a scene file may give. Far past any track, and far
// below where float positions lose their metres and the physics' tree of static shapes breaks.
inline constexpr float kMaxPlacement = 1e6f;

// Tells one system which of the Transforms it watches moved: the first change to a watched
// Transform's world pose (its own or a parent's) after the list was last taken puts it on the
// list, so the system visits what moved instead of every Transform it cares about.
// A Transform has at most one watcher. Either side may go first: a Transform destroyed while
// watched, or a watcher destroyed while still watching, lets go of the other.
class TransformWatcher {
public:
    TransformWatcher() = default;
    TransformWatcher(const TransformWatcher&) = delete;
    TransformWatcher& operator=(const TransformWatcher&) = delete;
    ~TransformWatcher();

    // Watches `t` on behalf of `user`, handed back with each move. False (and nothing changed)
    // when another watcher has it; watching it again only replaces `user`.
    bool watch(Transform& t, void* user);
    void unwatch(Transform& t);
    std::size_t watchedCount() const { return watched_.size(); }

    // Calls f(transform, user) for the watched Transforms that moved since the last call, each
    // once; the list starts anew. Moves made while `f` runs land on the next list; `f` may
    // unwatch Transforms, not destroy them.
    template <class F>
    void takeMoved(F&& f);

private:
    friend class Transform;
    void moved(Transform& t);
    void drop(Transform& t);

    std::vector<Transform*> watched_;
    std::vector<Transform*> moved_, taking_; // moved_ entries may be null (dropped since)
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : object_(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *object_; }

    // Local placement (relative to the parent).
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    void setLocalPose(const Vec3& p, const Quat& q);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(Quat::euler(e)); }

    // World placement.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setPose(const Vec3& p, const Quat& q);
    // Each angle in [0, 360) when read; any value when written.
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vec3& e) { setRotation(Quat::euler(e)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }

    // Moves by `d`, along the object's own axes when `ownAxes`, else along the world's.
    void translate(const Vec3& d, bool ownAxes = true);
    // Turns by Euler angles (z, x, y order), about the own axes or the world's.
    void rotate(const Vec3& euler, bool ownAxes = true);
    void rotate(const Vec3& axis, float degrees, bool ownAxes = true);
    // Turns about a world axis through a world point, carrying the position along.
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    // Turns so forward points at `target`, with up as close to `worldUp` as possible.
    void lookAt(const Vec3& target, const Vec3& worldUp = Vec3::up());

    Vec3 toWorldPoint(const Vec3& local) const;
    Vec3 toLocalPoint(const Vec3& world) const;
    Vec3 toWorldDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 toLocalDirection(const Vec3& world) const { return rotation().inverse() * world; }

    Transform* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t i) const { return *children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    // Re-parents (nullptr = root). keepWorld keeps the world pose, else the local one.
    void setParent(Transform* parent, bool keepWorld = true);
    bool isChildOf(const Transform& other) const;

    // Bumped on every change to this transform's world pose (own or a parent's). Physics and
    // rendering compare it to see what moved.
    std::uint32_t revision() const;

private:
    friend class SceneObject;
    friend class World;
    friend class TransformWatcher;
    static constexpr std::uint32_t kNotListed = UINT32_MAX;
    // Counts every change of any parent-child link (main thread only): a walk collected before
    // hooks ran can tell whether it still holds.
    static inline std::uint64_t linkEdits_ = 0;
    void markDirty();
    void spreadDirty(); // dirty below a change, watchers told
    static void newListEpoch();
    void updateWorld() const;
    void detachFromParent();

    SceneObject* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_ = Vec3::one();
    mutable bool dirty_ = false;
    std::uint32_t revision_ = 0; // changes of its own; revision() adds the parents'
    TransformWatcher* watcher_ = nullptr;
    void* watchUser_ = nullptr;
    std::uint32_t watchedAt_ = kNotListed; // index in the watcher's watched_
    std::uint32_t movedAt_ = kNotListed;   // index in the watcher's moved_
    std::uint64_t spreadAt_ = 0;           // list epoch of this subtree's last spread
};

template <class F>
void TransformWatcher::takeMoved(F&& f) {
    Transform::newListEpoch(); // what is listed now goes off the list
    taking_.swap(moved_);
    for (Transform* t : taking_)
        if (t) t->movedAt_ = Transform::kNotListed;
    for (Transform* t : taking_)
        if (t && t->watcher_ == this) f(*t, t->watchUser_);
    taking_.clear();
}

} // namespace zw
