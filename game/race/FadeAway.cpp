#include "game/race/FadeAway.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace {
// How far out of a camera's view a body's centre of mass has to lie for none of it to show: more
// than any knocked-down piece reaches from its centre (a zombie's box, 2 units tall, 1.1).
constexpr float kOutOfSight = 1.5f;
// Frames between two looks: the car leaves debris behind over a second or so.
constexpr int kLookEvery = 10;

// Behind the camera's eye, or under the bottom of its view, by kOutOfSight. Those are the two
// sides a camera that follows a car forwards moves away from.
bool hiddenFrom(const zw::Camera& c, const zw::Vec3& p) {
    const zw::Transform& eye = c.transform();
    const zw::Vec3 d = p - eye.position(), f = eye.forward();
    if (zw::Vec3::dot(d, f) < -kOutOfSight) return true;
    const float half = c.drawnFieldOfView() * 0.5f * zw::kDeg2Rad;
    const zw::Vec3 inward = eye.up() * std::cos(half) + f * std::sin(half); // the bottom edge's plane, facing in
    return zw::Vec3::dot(d, inward) < -kOutOfSight;
}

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
        for (zw::RigidBody* b : object().getAllInChildren<zw::RigidBody>()) pieces_.push_back({zw::Ref<zw::RigidBody>(*b)});
    }
    if (pieces_.empty()) return;
    std::vector<const zw::Camera*> eyes;
    for (const zw::Camera* c : world().live<zw::Camera>())
        if (c->isActiveAndEnabled()) eyes.push_back(c);
    if (eyes.empty()) return;
    std::erase_if(pieces_, [](const Piece& piece) { return !piece.body; });
    for (Piece& piece : pieces_) {
        zw::RigidBody& b = *piece.body;
        if (b.isKinematic && !piece.stopped) continue; // someone else's
        const zw::Vec3 p = b.worldCenterOfMass();
        const bool hidden = std::all_of(eyes.begin(), eyes.end(), [&](const zw::Camera* c) { return hiddenFrom(*c, p); });
        if (hidden != piece.stopped) b.isKinematic = piece.stopped = hidden;
    }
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
    ZW_FIELDS(r, after, over);
}
