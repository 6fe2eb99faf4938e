#include "engine/scene/SceneManager.h"

#include <atomic>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneDesc.h"
#include "engine/scene/TemplateCache.h"

namespace zw {

// A switch asked for during a frame, made in that frame's end phase (or a later one, while a
// background read is still going).
struct SceneManager::Pending {
    std::string name;
    std::shared_ptr<SceneLoadOperation> op; // null for load()
    std::thread worker;
    std::atomic<float> progress{0};
    std::atomic<bool> parsed{false};
    std::shared_ptr<SceneDesc> desc; // written by the worker before `parsed`
    std::string error;

    ~Pending() {
        if (worker.joinable()) worker.join();
    }
};

namespace {
std::string sceneFile(const std::string& name) { return "scenes/" + name + ".json"; }
} // namespace

SceneManager::SceneManager(std::string assetsDir)
    : assetsDir_(std::move(assetsDir)), templates_(std::make_unique<TemplateCache>(assetsDir_)) {}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::of(World& w) {
    SceneManager* s = w.system<SceneManager>();
    if (!s) {
        log("SceneManager::of: this world has no scene manager");
        std::abort();
    }
    return *s;
}

bool SceneManager::loadBuildList(std::string* error) {
    const std::string file = assetsDir_ + "/build.json";
    std::string text, err;
    if (!readFile(file, text, &err, 1024 * 1024)) {
        if (error) *error = "build.json: " + err;
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        if (error) *error = "build.json: expected {\"scenes\": [\"Name\", ...]}";
        return false;
    }
    std::vector<std::string> list;
    for (const auto& s : doc["scenes"]) {
        if (!s.is_string() || !isPlainFileName(s.get<std::string>())) {
            if (error) *error = "build.json: scenes: " + s.dump() + " is not a scene name";
            return false;
        }
        list.push_back(s.get<std::string>());
    }
    buildList_ = std::move(list);
    return true;
}

int SceneManager::buildIndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::nameOf(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) return {};
    return buildList_[static_cast<std::size_t>(buildIndex)];
}

const std::string& SceneManager::activeName() const {
    static const std::string none;
    return world_ ? world_->activeScene().name : none;
}

bool SceneManager::switchTo(World& w, const std::string& name, std::shared_ptr<SceneDesc> desc, std::string* error) {
    world_ = &w;
    std::vector<SceneObject*> roots;
    const bool ok = buildScene(w, *desc, World::Build::Pending, *templates_, roots, error);
    disposeInBackground(std::move(desc));
    if (!ok) return false;
    w.switchScene(name, buildIndexOf(name), roots);
    lastError_.clear();
    return true;
}

bool SceneManager::loadNow(World& w, const std::string& name, std::string* error) {
    world_ = &w;
    if (!isPlainFileName(name)) {
        if (error) *error = quote(name) + " is not a scene name";
        return false;
    }
    std::shared_ptr<SceneDesc> desc = readSceneDesc(assetsDir_, sceneFile(name), error);
    if (!desc) return false;
    return switchTo(w, name, std::move(desc), error);
}

void SceneManager::load(int buildIndex) {
    const std::string name = nameOf(buildIndex);
    if (name.empty()) {
        lastError_ = "load: no scene with build number " + std::to_string(buildIndex);
        log(lastError_);
        return;
    }
    load(name);
}

void SceneManager::load(const std::string& name) {
    if (pending_ && pending_->op) {
        pending_->op->error = "replaced by a load of " + quote(name);
        pending_->op->done = true;
    }
    pending_ = std::make_unique<Pending>(); // joins a replaced worker
    pending_->name = name;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadInBackground(int buildIndex) {
    const std::string name = nameOf(buildIndex);
    if (name.empty()) {
        auto op = std::make_shared<SceneLoadOperation>();
        op->error = "no scene with build number " + std::to_string(buildIndex);
        lastError_ = "loadInBackground: " + op->error;
        log(lastError_);
        op->progress = 1;
        op->done = true;
        return op;
    }
    return loadInBackground(name);
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadInBackground(const std::string& name) {
    load(name);
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = name;
    Pending& p = *pending_;
    p.op = op;
    if (!isPlainFileName(name)) return op; // endFrame reports it
    p.worker = std::thread([&p, dir = assetsDir_, file = sceneFile(name)] {
        p.progress = 0.1f;
        std::string err;
        p.desc = readSceneDesc(dir, file, &err);
        p.error = std::move(err);
        p.progress = 0.9f;
        p.parsed = true;
    });
    return op;
}

void SceneManager::endFrame(World& w) {
    world_ = &w;
    if (!pending_) return;
    Pending& p = *pending_;
    if (p.worker.joinable()) {
        if (!p.parsed && !blocking_) {
            if (p.op) p.op->progress = p.progress;
            return;
        }
        p.worker.join();
    }
    std::unique_ptr<Pending> done = std::move(pending_);
    std::string err;
    bool ok = false;
    if (!isPlainFileName(done->name)) {
        err = quote(done->name) + " is not a scene name";
    } else {
        if (!done->op) done->desc = readSceneDesc(assetsDir_, sceneFile(done->name), &done->error);
        if (done->desc) ok = switchTo(w, done->name, std::move(done->desc), &err);
        else err = done->error;
    }
    if (!ok) {
        lastError_ = "load " + quote(done->name) + ": " + err;
        log(lastError_);
    }
    if (done->op) {
        if (!ok) done->op->error = err;
        done->op->progress = 1;
        done->op->done = true;
    }
}

SceneObject* SceneManager::templateRoot(World& w, const std::string& path, std::string* error) {
    world_ = &w;
    return templates_->get(w, path, error);
}

} // namespace zw
