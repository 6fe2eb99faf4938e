#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace zw {

Transform::~Transform() {
    if (watcher_) watcher_->drop(*this);
}

std::uint32_t Transform::revision() const {
    // Its own count plus its parents': a change above it shows here without a walk down.
    std::uint32_t sum = revision_;
    for (const Transform* p = parent_; p; p = p->parent_) sum += p->revision_;
    return sum;
}

void Transform::markDirty() {
    ++revision_;
    spreadDirty();
}

namespace {
// Goes up whenever a watcher takes its list or starts watching: a subtree spread since the last
// step has told every watcher below it already.
std::atomic<std::uint64_t> gListEpoch{1};
} // namespace

void Transform::spreadDirty() {
    if (watcher_ && movedAt_ == kNotListed) watcher_->moved(*this);
    dirty_ = true;
    // Below a dirty transform everything is dirty already; only watchers still need telling,
    // so an unwatched dirty leaf is passed over (most meshes hang as such leaves), and so is a
    // dirty subtree spread since the lists were last taken (a car moved by the physics, then
    // steered: the second move need not walk the car again).
    const std::uint64_t epoch = gListEpoch.load(std::memory_order_relaxed);
    for (Transform* c : children_)
        if (!c->dirty_ || (c->spreadAt_ != epoch && (c->watcher_ || !c->children_.empty()))) c->spreadDirty();
    spreadAt_ = epoch;
}

void Transform::newListEpoch() { gListEpoch.fetch_add(1, std::memory_order_relaxed); }

void Transform::updateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->updateWorld();
        worldScale_ = Vec3::scale(parent_->worldScale_, localScale_);
        // Both are of unit length, so the product is too, but for rounding: renormalised only
        // when that has grown (deep hierarchies), which spares a square root per update.
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        const Quat& q = worldRotation_;
        if (std::fabs(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w - 1.0f) > 1e-6f) worldRotation_ = q.normalized();
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * Vec3::scale(parent_->worldScale_, localPosition_);
    } else {
        worldScale_ = localScale_;
        worldRotation_ = localRotation_;
        worldPosition_ = localPosition_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = q.normalized();
    markDirty();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}
void Transform::setLocalPose(const Vec3& p, const Quat& q) {
    localPosition_ = p;
    localRotation_ = q.normalized();
    markDirty();
}

Vec3 Transform::position() const {
    updateWorld();
    return worldPosition_;
}
Quat Transform::rotation() const {
    updateWorld();
    return worldRotation_;
}
Vec3 Transform::lossyScale() const {
    updateWorld();
    return worldScale_;
}

static Vec3 divSafe(const Vec3& a, const Vec3& s) {
    auto over = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
    return {over(a.x, s.x), over(a.y, s.y), over(a.z, s.z)};
}

void Transform::setPosition(const Vec3& p) {
    if (parent_) {
        parent_->updateWorld();
        localPosition_ = divSafe(parent_->worldRotation_.inverse() * (p - parent_->worldPosition_), parent_->worldScale_);
    } else {
        localPosition_ = p;
    }
    markDirty();
}

void Transform::setRotation(const Quat& q) {
    localRotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
    markDirty();
}

void Transform::setPose(const Vec3& p, const Quat& q) {
    if (parent_) {
        parent_->updateWorld();
        const Quat inv = parent_->worldRotation_.inverse();
        localPosition_ = divSafe(inv * (p - parent_->worldPosition_), parent_->worldScale_);
        localRotation_ = (inv * q).normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q.normalized();
    }
    markDirty();
}

void Transform::translate(const Vec3& d, bool ownAxes) { setPosition(position() + (ownAxes ? rotation() * d : d)); }

void Transform::rotate(const Vec3& euler, bool ownAxes) {
    const Quat e = Quat::euler(euler);
    if (ownAxes) setLocalRotation(localRotation_ * e);
    else setRotation(e * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, bool ownAxes) {
    const Quat e = Quat::angleAxis(degrees, axis);
    if (ownAxes) setLocalRotation(localRotation_ * e);
    else setRotation(e * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat q = Quat::angleAxis(degrees, axis);
    setPose(point + q * (position() - point), q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    if (d.sqrMagnitude() < 1e-12f) return;
    setRotation(Quat::lookRotation(d, worldUp));
}

Vec3 Transform::toWorldPoint(const Vec3& local) const {
    updateWorld();
    return worldPosition_ + worldRotation_ * Vec3::scale(worldScale_, local);
}

Vec3 Transform::toLocalPoint(const Vec3& world) const {
    updateWorld();
    return divSafe(worldRotation_.inverse() * (world - worldPosition_), worldScale_);
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    ++linkEdits_;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(*this)) return; // would make a cycle
    const Vec3 p = position();
    const Quat q = rotation();
    const Vec3 s = lossyScale();
    const std::uint32_t before = revision();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ++linkEdits_;
    // The parents' counts in the sum changed; this one's makes up for it, so the revision
    // (and every child's) moves on instead of perhaps landing on a value seen before.
    revision_ += before + 1 - revision();
    if (keepWorld) {
        if (parent_) {
            localScale_ = divSafe(s, parent_->lossyScale());
        } else {
            localScale_ = s;
        }
        setPose(p, q);
    } else {
        markDirty();
    }
    object_->parentChanged();
}

// --- TransformWatcher ---------------------------------------------------------------------------

TransformWatcher::~TransformWatcher() {
    for (Transform* t : watched_) {
        t->watcher_ = nullptr;
        t->watchUser_ = nullptr;
        t->watchedAt_ = t->movedAt_ = Transform::kNotListed;
    }
}

bool TransformWatcher::watch(Transform& t, void* user) {
    if (t.watcher_ && t.watcher_ != this) return false;
    t.watchUser_ = user;
    if (t.watcher_) return true;
    Transform::newListEpoch(); // a subtree spread before did not tell this watcher
    t.watcher_ = this;
    t.watchedAt_ = static_cast<std::uint32_t>(watched_.size());
    watched_.push_back(&t);
    return true;
}

void TransformWatcher::unwatch(Transform& t) {
    if (t.watcher_ == this) drop(t);
}

void TransformWatcher::moved(Transform& t) {
    t.movedAt_ = static_cast<std::uint32_t>(moved_.size());
    moved_.push_back(&t);
}

void TransformWatcher::drop(Transform& t) {
    if (t.movedAt_ != Transform::kNotListed) moved_[t.movedAt_] = nullptr;
    const std::uint32_t i = t.watchedAt_;
    watched_[i] = watched_.back();
    watched_[i]->watchedAt_ = i;
    watched_.pop_back();
    t.watcher_ = nullptr;
    t.watchUser_ = nullptr;
    t.watchedAt_ = t.movedAt_ = Transform::kNotListed;
}

} // namespace zw
