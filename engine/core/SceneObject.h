// SceneObject: a named node of the scene graph with one Transform and a list of components.
// The World owns every object; hold one across frames through Ref<SceneObject>.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace zw {

class World;

// The scene an object belongs to. Objects kept across loads and templates have none.
struct Scene {
    std::string name;
    int buildIndex = -1;
};

class SceneObject : public Object {
public:
    SceneObject(World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool hasTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer); // 0–31

    // The object's own switch, and whether it and all its parents are switched on.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }
    bool isTemplate() const { return template_; }
    // True once destroy() was asked for this object or a parent.
    bool destroying() const { return destroying_; }

    // Adds a component; on a live object its onCreate and onEnable run now, onStart is queued.
    template <class T>
    T& add() {
        auto c = std::make_unique<T>();
        T& ref = *c;
        addComponent(std::move(c));
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* get() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->dead_) return t;
        return nullptr;
    }
    // This object first, then its children depth-first; inactive objects skipped unless asked.
    template <class T> T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !searchable()) return nullptr;
        if (T* t = get<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->object().getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    // This object first, then its parents.
    template <class T> T* getInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->object().get<T>()) return c;
        return nullptr;
    }
    // Direct child by name, or a path "a/b/c" below this object.
    SceneObject* findChild(std::string_view path) const;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class ObjectIndex;
    template <class T> void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !searchable()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->dead_) out.push_back(t);
        for (Transform* c : transform_.children()) c->object().collect<T>(out, includeInactive);
    }
    void parentChanged();
    // Templates are never live, so their own switches decide what a search sees.
    bool searchable() const { return template_ ? activeSelf_ : activeInHierarchy_; }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // set once the object joins a live scene
    bool live_ = false;              // in the world's scene graph (not a template, not being built)
    bool template_ = false;
    bool destroying_ = false;
    bool freed_ = false; // gone; still listed by roots, names and tags until the batch is pruned
    Scene* scene_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t ownerIndex_ = 0; // position in the World's object table
};

template <class T>
T* Component::get() const {
    return object_->get<T>();
}

template <class T>
RefType refTypeOf() {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return RefType{"SceneObject", true, [](SceneObject& o) -> Object* { return &o; },
                       [](Object* p) { return dynamic_cast<SceneObject*>(p) != nullptr; }};
    } else {
        static_assert(std::is_base_of_v<Component, T>, "Ref fields point at scene objects or components");
        const char* name = "Component";
        if constexpr (requires { T::kTypeName; }) name = T::kTypeName;
        return RefType{name, false, [](SceneObject& o) -> Object* { return o.get<T>(); },
                       [](Object* p) { return dynamic_cast<T*>(p) != nullptr; }};
    }
}

} // namespace zw
