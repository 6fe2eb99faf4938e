/*
 * Changes to a scene object and its components are stored here first and then reported to the
 * World, so its bookkeeping follows the new state. Name, tag, active, parent and component-enabled
 * changes are reported only while the object is live. Setters given the value already held return
 * early and tell nobody. Components reach the World through their object, so the routine calls do
 * nothing useful until one is attached.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace zw {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setName(std::string name) {
    if (name == name_) return;
    std::string old = std::move(name_);
    name_ = std::move(name);
    // name_ already holds the new name here, so the old one is passed along.
    if (live_) world_->objectRenamed(*this, old);
}

void SceneObject::setTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (live_) world_->objectRetagged(*this, old);
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log("SceneObject '" + name_ + "': layer " + std::to_string(layer) + " is outside 0-31; ignored");
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    // Indexed, with the size read again each turn: a hook that adds a component may reallocate the
    // vector, which would break an iterator.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->onLayerChanged();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Only the object's own switch changes here; activeInHierarchy_ is left alone.
    activeSelf_ = active;
    if (live_) world_->objectActiveChanged(*this);
}

Component& SceneObject::addComponent(std::unique_ptr<Component> c) {
    // Set before the World hears of the component, since transform() and world() go through
    // object_.
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (!template_) world_->componentAdded(ref);
    return ref;
}

// For "a/b" the first turn finds child "a" and leaves "b"; the second finds no slash, takes "b"
// whole and empties the path. An empty path returns this object. The first sibling of a matching
// name is final: if only a second "a" holds "b", the result is null.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (Transform* c : cur->transform_.children())
            if (c->object().name() == part) {
                next = &c->object();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

void SceneObject::parentChanged() {
    if (live_) world_->objectReparented(*this);
}

// Component members that need the full SceneObject / World.

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_ && object_->live_) object_->world().componentEnabledChanged(*this);
}

void Component::startRoutine(const std::string& name, Routine routine) {
    if (!object_ || !object_->live_ || dead_) {
        log(std::string("startRoutine '") + name + "' on a component that is not in a scene; ignored");
        return;
    }
    object_->world().startRoutine(*this, name, std::move(routine));
}

void Component::stopRoutine(const std::string& name) {
    // A pointer to the name limits the stop to that name; stopAllRoutines passes null to stop them
    // all.
    if (object_) object_->world().stopRoutines(*this, &name);
}

void Component::stopAllRoutines() {
    if (object_) object_->world().stopRoutines(*this, nullptr);
}

} // namespace zw
