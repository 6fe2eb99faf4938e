// SceneManager: the build list, scene switching (at the end of the frame, or in the background)
// and the template cache. A System, so the switch happens in the end-of-frame phase.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/System.h"

namespace zw {

class World;
class SceneObject;
struct SceneDesc;
class TemplateCache;

// A background scene load. `progress` goes 0 → 0.9 while the file is read and parsed off the
// main thread, then the switch is made on the main thread and `done` becomes true.
struct SceneLoadOperation : AsyncOperation {
    std::string sceneName;
    std::string error; // set when the load failed (done is then true and nothing switched)
};

class SceneManager : public System {
public:
    // `assetsDir` holds build.json, scenes/ and templates/.
    explicit SceneManager(std::string assetsDir);
    ~SceneManager() override;

    static SceneManager& of(World& w);

    // Reads assets/build.json. Each scene is a name (its build number is its place in the list)
    // or {"name": "Splash", "number": 0}; an entry without a number is loaded by name only.
    // "planned": [{"name": "Menu", "number": 1}, ...] keeps numbers for scenes not made yet.
    // Every listed scene must have its file, so a number never leads to nothing.
    bool loadBuildList(std::string* error);
    // Scene names by build number; "" where a number has no scene (yet).
    const std::vector<std::string>& buildList() const { return buildList_; }
    // Build number of a scene name, or -1.
    int buildIndexOf(const std::string& name) const;
    // "Splash (0), TestGround, Showcase": what build.json lists, for messages.
    std::string listedScenes() const;

    // Replaces the scene now (outside a frame: at start-up, in tests). False and a message
    // naming file, object path and field when the scene file is bad; the old scene stays.
    bool loadNow(World& w, const std::string& name, std::string* error);
    // Switch at the end of this frame.
    void load(int buildIndex);
    void load(const std::string& name);
    // Read and parse off the main thread; switch on the main thread once parsed.
    std::shared_ptr<SceneLoadOperation> loadInBackground(int buildIndex);
    std::shared_ptr<SceneLoadOperation> loadInBackground(const std::string& name);
    // Headless runs wait for the worker so the switch always lands on the same frame.
    void setBlockingBackgroundLoads(bool on) { blocking_ = on; }
    // Where a scene's files arrive late (a web page fetches each level's when it is wanted):
    // a switch to a scene for which this says false waits, frame by frame, until it says true,
    // and only then reads the scene. Asked again each frame; none set means always there.
    void setFilesReady(std::function<bool(const std::string& scene)> ready) { filesReady_ = std::move(ready); }

    const std::string& activeName() const;
    // The error of the last failed switch ("" if none).
    const std::string& lastError() const { return lastError_; }
    // True when that error is a scene that is not there (not made yet, or not listed), as
    // opposed to a scene file that is there and bad: the game goes on where it is.
    bool lastErrorIsMissingScene() const { return lastErrorMissing_; }

    // The original of a template (assets/templates/PATH.json), loaded once and kept switched
    // off outside every scene. Null and `error` when the file is bad.
    SceneObject* templateRoot(World& w, const std::string& path, std::string* error);

    const std::string& assetsDir() const { return assetsDir_; }

    void endFrame(World& w) override;

private:
    struct Pending;
    bool switchTo(World& w, const std::string& name, std::shared_ptr<SceneDesc> desc, std::string* error);
    std::string nameOf(int buildIndex) const;
    // The scene's file read and parsed; a scene with no file is named along with the listed ones.
    std::shared_ptr<SceneDesc> readScene(const std::string& name, std::string* error) const;
    std::string noSceneNamed(const std::string& name) const;
    std::string noSceneNumbered(int buildIndex) const;

    std::string assetsDir_;
    std::vector<std::string> buildList_;
    std::vector<std::string> unnumbered_;                  // listed, loaded by name only
    std::vector<std::pair<int, std::string>> planned_;     // numbers kept for scenes to come
    std::unique_ptr<TemplateCache> templates_;
    std::unique_ptr<Pending> pending_;
    World* world_ = nullptr;
    bool blocking_ = false;
    std::function<bool(const std::string&)> filesReady_;
    std::string lastError_;
    bool lastErrorMissing_ = false;
};

} // namespace zw
