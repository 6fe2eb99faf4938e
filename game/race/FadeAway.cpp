#include "game/race/FadeAway.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace {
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

void FadeAway::onUpdate() {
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
