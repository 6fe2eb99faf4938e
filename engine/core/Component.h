// Component: the base of everything attached to a SceneObject. Subclasses declare
// ZW_COMPONENT(ClassName), override the hooks they need and list their fields in reflect().
// The macro leaves the class in a public section; write private: where private members start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"

namespace zw {

class SceneObject;
class Transform;
class World;
class Collider;
struct Contact;
struct Pointer;

// Which per-frame hooks a type overrides, so the World only walks components that have work.
enum HookBits : unsigned {
    kHookUpdate = 1u << 0,
    kHookPhysicsStep = 1u << 1,
    kHookLateUpdate = 1u << 2,
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    // Lifecycle hooks, in the order the World calls them. When each runs:
    //   onCreate   once, when the object first is live and active. From a scene file, a template
    //              or spawn(), the reflected fields are loaded and references resolved before it;
    //              other objects of the same load exist but may not have had their onCreate.
    //              From add<T>() on a live object it runs inside add(), before the caller sets
    //              any field.
    //   onEnable   after onCreate and each time the component becomes active and enabled.
    //   onStart    once, in the start phase of the next frame (of this one, for objects made
    //              in another onStart): every object of its load has had onCreate/onEnable, and
    //              components with a lower executionOrder have started. Read other components
    //              here, not in onCreate.
    //   onUpdate … onLateUpdate  per frame, in executionOrder, then creation order.
    //   onDisable  when switched off, disabled or destroyed; onDestroy once at the end.
    // The frame's phases, in order: input, time, start, physics steps (onPhysicsStep), update,
    // routines, late update, render, end of frame (destroys); see docs/architecture.md.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onPhysicsStep() {}
    virtual void onLateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onCollisionEnter(const Contact&) {}
    virtual void onPointerDown(const Pointer&) {}
    virtual void onPointerUp(const Pointer&) {}
    // The object's layer changed (for systems that file components by layer).
    virtual void onLayerChanged() {}
    // The program is about to end (a quit, the window closed, the process told to stop, or the
    // run's last frame), with the world still whole: the last chance to keep what must not be
    // lost. Active, enabled components only; not called on a scene switch.
    virtual void onQuit() {}

    // Designer fields and wirable methods.
    virtual void reflect(Reflect&) {}
    // Called once a scene or template file has set the fields: what the file gave that the
    // component cannot work with, as "field: why", or "" when all is well. The loader refuses
    // the file with the object's path in front.
    virtual std::string fieldProblem() const { return {}; }

    // Filled in by ZW_COMPONENT.
    virtual const char* typeName() const = 0;
    virtual std::unique_ptr<Component> createSame() const = 0;
    virtual int executionOrderValue() const = 0;
    virtual unsigned hookMask() const = 0;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    template <class T> T* get() const;

    // Routines belong to this component: they stop when it is destroyed or its object is
    // switched off. Starting a routine under a name already running replaces nothing: both run.
    void startRoutine(const std::string& name, Routine routine);
    void stopRoutine(const std::string& name);
    void stopAllRoutines();

private:
    friend class World;
    friend class SceneObject;
    friend class ComponentIndex;
    SceneObject* object_ = nullptr;
    std::uint64_t seq_ = 0; // creation order, breaks executionOrder ties
    int order_ = 0;         // executionOrder, cached when the component joins the world
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool queuedStart_ = false;
    bool enabledState_ = false; // onEnable ran without a matching onDisable yet
    bool dead_ = false;
};

namespace detail {
template <class T>
constexpr int executionOrderOf() {
    if constexpr (requires { T::executionOrder; }) return T::executionOrder;
    else return 0;
}
template <class T>
constexpr unsigned hookMaskOf() {
    unsigned hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>) hooks |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>) hooks |= kHookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>) hooks |= kHookLateUpdate;
    return hooks;
}
} // namespace detail

} // namespace zw

#define ZW_COMPONENT(T)                                                                              \
public:                                                                                              \
    static constexpr const char* kTypeName = #T;                                                     \
    const char* typeName() const override { return kTypeName; }                                      \
    std::unique_ptr<::zw::Component> createSame() const override { return std::make_unique<T>(); }  \
    int executionOrderValue() const override { return ::zw::detail::executionOrderOf<T>(); }         \
    unsigned hookMask() const override { return ::zw::detail::hookMaskOf<T>(); }
