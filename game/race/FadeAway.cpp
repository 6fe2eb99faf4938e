#include "game/race/FadeAway.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace {
// A body this far behind a camera's eye, along its view, is out of its sight whatever its size.
constexpr float kBehindSight = 2.0f;
// Frames between two looks: the car leaves debris behind over a second or so.
constexpr int kLookEvery = 10;

void collectLooks(zw::SceneObject& o, std::vector<zw::SceneObject*>& out) {
    if (o.get<zw::MeshRenderer>() && !o.get<zw::Collider>()) out.push_back(&o);
    for (std::size_t i = 0; i < o.transform().childCount(); ++i) collectLooks(o.transform().child(i).object(), out);
}
} // namespace

float FadeAway::sizeAt(float t) const {
    if (t <= after) return 1;
    if (over <= 0) return 0;
    return std::clamp(1 - (t - after) / over, 0.0f, 1.0f);
}

void FadeAway::onStart() {
    startedAt_ = world().time().now;
    std::vector<zw::SceneObject*> found;
    collectLooks(object(), found);
    looks_.clear();
    for (zw::SceneObject* o : found) looks_.push_back({o, o->transform().localScale()});
}

void FadeAway::stopWhatIsOutOfSight() {
    if (!foundBodies_) {
        // At the first look, not at the start: a knocked-down zombie gets its own body late.
        foundBodies_ = true;
        for (zw::RigidBody* b : object().getAllInChildren<zw::RigidBody>()) moving_.emplace_back(*b);
    }
    if (moving_.empty()) return;
    std::vector<const zw::Camera*> eyes;
    for (const zw::Camera* c : world().live<zw::Camera>())
        if (c->isActiveAndEnabled()) eyes.push_back(c);
    if (eyes.empty()) return;
    std::erase_if(moving_, [&](const zw::Ref<zw::RigidBody>& ref) {
        zw::RigidBody* b = ref.get();
        if (!b || b->isKinematic) return true;
        const zw::Vec3 p = b->transform().position();
        const bool seen = std::any_of(eyes.begin(), eyes.end(), [&](const zw::Camera* c) {
            const zw::Transform& eye = c->transform();
            return zw::Vec3::dot(p - eye.position(), eye.forward()) > -kBehindSight;
        });
        if (!seen) b->isKinematic = true;
        return !seen;
    });
}

void FadeAway::onUpdate() {
    if (--framesToLook_ <= 0) {
        framesToLook_ = kLookEvery;
        stopWhatIsOutOfSight();
    }
    const float t = world().time().now - startedAt_;
    if (t <= after) return;
    // Never exactly 0: a zero scale would leave the normal matrix without an inverse.
    const float f = std::max(sizeAt(t), 0.001f);
    for (const Look& l : looks_)
        if (l.object) l.object->transform().setLocalScale(l.scale * f);
}

void FadeAway::reflect(zw::Reflect& r) {
    r.field("after", after);
    r.field("over", over);
}
