// World: owns every scene object, runs the frame (input, time, start, physics steps, update,
// routines, late update, render, end of frame) and hands out the engine's systems.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/DrawList2D.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/WorldIndex.h"

namespace zw {

class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // One frame of `realDt` seconds.
    void frame(float realDt);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    // Screen-space quads for this frame (UI fills it, the renderer draws and clears it).
    DrawList2D& overlay() { return overlay_; }

    // A new empty object in the active scene (under `parent` if given), live at once.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // Deep copy of a template (or of any object's hierarchy). References inside the copied
    // hierarchy point at the copy's own objects; others are kept. With a parent, the copy keeps
    // the template's local placement under it. onCreate/onEnable run now, onStart is queued.
    SceneObject& spawn(SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& spawn(SceneObject& original, const Vec3& position, const Quat& rotation,
                       SceneObject* parent = nullptr);

    // Takes effect at the end of the frame.
    void destroy(SceneObject& obj);
    void destroy(Component& c);
    // After this much game time.
    void destroyAfter(SceneObject& obj, float seconds);
    // Keeps a root object (and its children) through scene switches.
    void keepAcrossLoads(SceneObject& obj);

    // First active object with this name, in creation order.
    SceneObject* find(std::string_view name) const;
    // Active objects with this tag, in the order they got it. Reads the tag index.
    std::vector<SceneObject*> findWithTag(std::string_view tag) const;
    // Active and enabled components of type T (or derived from it), in creation order, for
    // systems that look every frame: listed from just before onEnable to just before onDisable.
    // The first call for a type builds its list; later ones read it.
    template <class T> LiveComponents<T> live() {
        return LiveComponents<T>(components_.list(typeid(T), &isA<T>, objects_));
    }
    // Searches of the scene graph, for tools and tests (they walk every object).
    template <class T> T* findFirst() const {
        for (SceneObject* r : roots_)
            if (T* t = r->getInChildren<T>()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (SceneObject* r : roots_) r->collect<T>(out, includeInactive);
        return out;
    }
    const std::vector<SceneObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    // Goes up whenever a component starts or stops being live, or an object joins the scene or
    // moves under another parent: what a system that caches the scene's shape can compare.
    std::uint64_t liveChanges() const { return liveChanges_; }

    // Systems (physics, input, render, sound, scenes) plug into the frame here.
    template <class T, class... Args> T& addSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        systems_.push_back(std::move(owned));
        systemIndex_[std::type_index(typeid(T))] = &ref;
        ref.addedTo(*this);
        return ref;
    }
    template <class T> T* system() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Layers by name for data files ("layer": "debris"). The physics names the layers and sets
    // the lookup when it is added; the core and the scene loader only ask.
    using LayerLookup = std::function<std::optional<int>(std::string_view name, std::string* error)>;
    void setLayerLookup(LayerLookup lookup) { layerLookup_ = std::move(lookup); }
    // The layer called `name`; nullopt and `error` naming the known layers when there is none.
    std::optional<int> layerByName(std::string_view name, std::string* error) const;

    // Scene bookkeeping, for the scene manager.
    const Scene& activeScene() const { return *activeScene_; }
    // Object building without hooks: scene files and templates are built first, then woken.
    enum class Build { Live, Template, Pending };
    SceneObject& build(std::string name, SceneObject* parent, Build kind);
    SceneObject& copyHierarchy(SceneObject& original, SceneObject* parent, Build kind);
    // Makes pending objects part of the world and runs onCreate/onEnable below them.
    void awaken(SceneObject& root);
    void awakenAll(const std::vector<SceneObject*>& subtree); // awaken() on a subtree already walked
    // Replaces the active scene: destroys every object of it (not the kept ones) at once,
    // then the pending roots become the new scene and wake.
    void switchScene(std::string name, int buildIndex, const std::vector<SceneObject*>& pendingRoots);
    // Destroys an object at once, hooks included (discarding a half-built scene, tests).
    void destroyImmediate(SceneObject& obj);
    // Tells every active, enabled component that the program is ending (Component::onQuit), in
    // creation order. The program around the world calls it once, when its run stops.
    void announceQuit();

    // Routines, for Component::startRoutine.
    void startRoutine(Component& owner, const std::string& name, Routine r);
    void stopRoutines(Component& owner, const std::string* name);
    std::size_t routineCount() const;

    // Called by SceneObject / Component when their switches change.
    void objectActiveChanged(SceneObject& obj);
    void componentEnabledChanged(Component& c);
    void componentAdded(Component& c);
    void objectRenamed(SceneObject& obj, const std::string& oldName);
    void objectRetagged(SceneObject& obj, const std::string& oldTag);
    void objectReparented(SceneObject& obj);

private:
    struct TimedDestroy {
        Ref<SceneObject> target;
        float at;
    };

    template <class T> static bool isA(const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }
    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    SceneObject& spawnCopy(SceneObject& original, SceneObject* parent, const Pose* pose);
    static bool orderLess(const Component* a, const Component* b);
    void runStartPhase();
    void runPhase(std::vector<Component*>& list, void (Component::*hook)());
    void endOfFrame();
    void mergePendingLists();
    void teardown(SceneObject& obj, bool runHooks);
    // Leaves the object in the root list and name index, marked freed; pruneFreed() takes a
    // whole batch out in one pass over the lists it touched, so freeing n objects stays linear.
    void freeObject(SceneObject& obj);
    void pruneFreed();
    void compactLists();
    void wakeComponent(Component& c);
    void sleepComponent(Component& c);
    void collectSubtree(SceneObject& root, std::vector<SceneObject*>& out);
    void registerLive(SceneObject& obj);
    void registerComponent(Component& c);
    void queueStart(Component& c);
    void refreshActive(SceneObject& obj, bool parentActive, std::vector<SceneObject*>& changed);
    void removeRoot(SceneObject& obj);
    void stopRoutinesOf(SceneObject& obj);
    void processDestroys();

    Time time_;
    Random random_;
    DrawList2D overlay_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> templateScene_; // marker only; templates report no scene
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    ObjectIndex names_, tags_;
    ComponentIndex components_;
    std::uint64_t nextSeq_ = 1;
    std::uint64_t liveChanges_ = 0;
    bool rootFreed_ = false; // the root list holds freed objects

    std::vector<Component*> updateList_, physicsList_, lateList_;
    std::vector<Component*> pendingUpdate_, pendingPhysics_, pendingLate_;
    std::vector<Component*> startQueue_;
    bool listsDirty_ = false;

    RoutineScheduler routines_;

    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    // Freed objects and components wait here until the phase lists no longer point at them.
    std::vector<std::unique_ptr<SceneObject>> objectGraveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;

    LayerLookup layerLookup_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemIndex_;
};

} // namespace zw
