/*
 * Reads build.json into a table of scene names by build number and switches the world from one
 * scene to another. A request made by name or number during a frame is only noted in the single
 * `pending_` slot; endFrame later takes it, reads the scene file if that is not done yet, and
 * passes the parsed document to switchTo, which builds the objects and then hands them to the
 * world. A background request differs in that a worker thread does the read and parse, and the
 * caller watches an operation object. Building and switching happen inside endFrame or loadNow,
 * never on the worker.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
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
    // Atomic because endFrame copies it to the operation while the worker may still be writing.
    std::atomic<float> progress{0};
    std::atomic<bool> parsed{false};
    std::shared_ptr<SceneDesc> desc; // written by the worker before `parsed`
    // Follows the same rule as `desc` for a background load; for load() endFrame fills it on its
    // own thread.
    std::string error;
    std::function<void()> readLater; // the read, held back until the scene's files are there

    // The worker writes into this object through a reference, so it must finish before the members
    // go. Destroying a std::thread that is still joinable would also end the program.
    ~Pending() {
        if (worker.joinable()) worker.join();
    }
};

namespace {
std::string sceneFile(const std::string& name) { return "scenes/" + name + ".json"; }
} // namespace

// `templates_` is made from the member because the parameter has been moved out by then, so
// `assetsDir_` has to be declared before `templates_`.
SceneManager::SceneManager(std::string assetsDir)
    : assetsDir_(std::move(assetsDir)), templates_(std::make_unique<TemplateCache>(assetsDir_)) {}

// Defined here, where Pending and TemplateCache are complete types, as their unique_ptr members
// need. Dropping a pending background load waits for its worker.
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::of(World& w) {
    SceneManager* s = w.system<SceneManager>();
    if (!s) {
        log("SceneManager::of: this world has no scene manager");
        std::abort();
    }
    return *s;
}

namespace {

// Build numbers index a table; a typo such as 100000 should not make a huge one.
constexpr int kMaxBuildNumber = 999;

// One "scenes" or "planned" entry: a name, or {"name": ..., "number": ...}.
bool readBuildEntry(const nlohmann::json& e, std::string& name, int& number, bool needNumber, std::string& error) {
    // Points at the name itself: the whole entry when it is a string, the "name" value when it is
    // an object, null when an object has none. The check further down handles all three.
    const nlohmann::json* n = &e;
    // -1 means no number was given; loadBuildList then uses the position for a plain string and
    // leaves an object unnumbered.
    number = -1;
    if (e.is_object()) {
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "name" && it.key() != "number") {
                error = "unknown key " + quote(it.key()) + " in " + describeJson(e);
                return false;
            }
        n = e.contains("name") ? &e["name"] : nullptr;
        if (e.contains("number")) {
            const nlohmann::json& num = e["number"];
            // The type is tested first, so 2.5 or "2" is refused before the conversion. An
            // unsigned value too large for 64 signed bits turns negative and is refused as well.
            if (!num.is_number_integer() || num.get<std::int64_t>() < 0 || num.get<std::int64_t>() > kMaxBuildNumber) {
                error = "\"number\" must be a whole number 0-" + std::to_string(kMaxBuildNumber) + ", found " + describeJson(num);
                return false;
            }
            number = num.get<int>();
        } else if (needNumber) {
            error = describeJson(e) + " needs a \"number\"";
            return false;
        }
    }
    // The name becomes part of a file path, so only a plain file name passes.
    if (!n || !n->is_string() || !isPlainFileName(n->get_ref<const std::string&>())) {
        error = describeJson(e) + " is not a scene name";
        return false;
    }
    name = n->get<std::string>();
    return true;
}

} // namespace

// Everything is gathered in local lists and moved into the members only at the end, so a failed
// reload leaves the previous lists as they were.
bool SceneManager::loadBuildList(std::string* error) {
    const std::string file = assetsDir_ + "/build.json";
    std::string text, err;
    const auto fail = [&](const std::string& what) {
        if (error) *error = "build.json: " + what;
        return false;
    };
    if (!readFile(file, text, &err, 1024 * 1024)) return fail(err);
    nlohmann::json doc;
    if (!parseJsonText(text, doc, err)) return fail(err);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        return fail("expected {\"scenes\": [\"Name\", ...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scenes" && it.key() != "planned") return fail("unknown key " + quote(it.key()));

    std::vector<std::string> byNumber, unnumbered;
    std::vector<std::pair<int, std::string>> planned;
    std::vector<std::string> names; // every name seen, for duplicates
    // Called before the entry is stored, for both lists: a name that stands in "scenes" and
    // "planned" counts as listed twice, and a planned number also blocks a scene from using it.
    const auto take = [&](const std::string& name, int number, const char* list) {
        if (std::find(names.begin(), names.end(), name) != names.end())
            return fail(std::string(list) + ": " + quote(name) + " is listed twice");
        names.push_back(name);
        if (number < 0) return true;
        bool taken = static_cast<std::size_t>(number) < byNumber.size() && !byNumber[static_cast<std::size_t>(number)].empty();
        for (const auto& [n, other] : planned) taken = taken || n == number;
        if (taken) return fail(std::string(list) + ": build number " + std::to_string(number) + " is given twice");
        return true;
    };
    const nlohmann::json& scenes = doc["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        std::string name;
        int number;
        if (!readBuildEntry(scenes[i], name, number, false, err)) return fail("scenes: " + err);
        // A plain string is numbered by its place, counting the object entries before it. In
        // ["Menu", {"name": "Test"}, "Level"], Menu gets 0, Test none and Level 2, leaving slot 1
        // empty. Places past 999 are all cut to 999, so a second string there is refused as a
        // repeated number.
        if (scenes[i].is_string()) number = static_cast<int>(std::min<std::size_t>(i, kMaxBuildNumber));
        if (!take(name, number, "scenes")) return false;
        if (!fileExists(assetsDir_ + "/" + sceneFile(name)))
            return fail("scenes: " + quote(name) + " has no file " + shownFile(sceneFile(name)) +
                        "; list it under \"planned\" until it exists");
        if (number < 0) {
            unnumbered.push_back(name);
            continue;
        }
        // Numbers may come in any order and with gaps; slots skipped by the growth stay empty
        // strings, which the lookups treat as no scene.
        if (byNumber.size() <= static_cast<std::size_t>(number)) byNumber.resize(static_cast<std::size_t>(number) + 1);
        byNumber[static_cast<std::size_t>(number)] = name;
    }
    if (doc.contains("planned")) {
        const nlohmann::json& list = doc["planned"];
        if (!list.is_array()) return fail("\"planned\" must be a list of {\"name\": ..., \"number\": ...}");
        for (const nlohmann::json& e : list) {
            std::string name;
            int number;
            if (!e.is_object() || !readBuildEntry(e, name, number, true, err))
                return fail("planned: " + (e.is_object() ? err : describeJson(e) + " is not {\"name\": ..., \"number\": ...}"));
            if (!take(name, number, "planned")) return false;
            planned.emplace_back(number, name);
        }
    }
    // A list with only unnumbered scenes passes, since `byNumber` is then empty. One whose single
    // scene has number 1 fails, because slot 0 exists but is empty.
    if (!byNumber.empty() && byNumber.front().empty())
        return fail("no scene has build number 0, the one a run starts with");
    buildList_ = std::move(byNumber);
    unnumbered_ = std::move(unnumbered);
    planned_ = std::move(planned);
    return true;
}

int SceneManager::buildIndexOf(const std::string& name) const {
    // Gaps in the table are empty strings, so an empty name would otherwise match the first gap.
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

// Gives an empty string for a number out of range and for a gap alike; callers take either as no
// such scene.
std::string SceneManager::nameOf(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) return {};
    return buildList_[static_cast<std::size_t>(buildIndex)];
}

std::string SceneManager::listedScenes() const {
    std::string out;
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (!buildList_[i].empty()) out += (out.empty() ? "" : ", ") + buildList_[i] + " (" + std::to_string(i) + ")";
    for (const std::string& n : unnumbered_) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? std::string("no scenes") : out;
}

std::string SceneManager::noSceneNumbered(int buildIndex) const {
    for (const auto& [number, name] : planned_)
        if (number == buildIndex)
            return "build number " + std::to_string(buildIndex) + " is kept for " + quote(name) +
                   ", not made yet; build.json lists " + listedScenes();
    return "no scene with build number " + std::to_string(buildIndex) + "; build.json lists " + listedScenes();
}

// A scene needs no entry in build.json to be read. If the file is absent, the reader's message is
// replaced by one listing the scenes that can be loaded.
std::shared_ptr<SceneDesc> SceneManager::readScene(const std::string& name, std::string* error) const {
    std::shared_ptr<SceneDesc> desc = readSceneDesc(assetsDir_, sceneFile(name), error);
    if (!desc && error && !fileExists(assetsDir_ + "/" + sceneFile(name))) *error = noSceneNamed(name);
    return desc;
}

std::string SceneManager::noSceneNamed(const std::string& name) const {
    for (const auto& [number, planned] : planned_)
        if (planned == name)
            return quote(name) + " (build number " + std::to_string(number) + ") is not made yet; build.json lists " +
                   listedScenes();
    return "no scene " + quote(name) + " (no file " + shownFile(sceneFile(name)) + "); build.json lists " + listedScenes();
}

// Returns a reference, so the empty name must outlive the call. `world_` is null until a load, an
// endFrame or a templateRoot call has supplied one.
const std::string& SceneManager::activeName() const {
    static const std::string none;
    return world_ ? world_->activeScene().name : none;
}

// `desc` must not be null. The new objects are built completely before switchScene is called, so a
// failed build returns with the active scene not switched. A scene outside the numbered list is
// switched to with index -1.
bool SceneManager::switchTo(World& w, const std::string& name, std::shared_ptr<SceneDesc> desc, std::string* error) {
    world_ = &w;
    std::vector<SceneObject*> roots;
    // The templates' files are parsed on a worker while the objects before them are built.
    templates_->prefetch(TemplateCache::namedIn(*desc));
    const bool ok = buildScene(w, *desc, World::Build::Pending, *templates_, roots, error);
    disposeInBackground(std::move(desc));
    if (!ok) return false;
    w.switchScene(name, buildIndexOf(name), roots);
    lastError_.clear();
    lastErrorMissing_ = false;
    return true;
}

// Switches at once instead of at the frame's end. It leaves a pending request alone, and reports
// failure only through `error`, not through `lastError_`.
bool SceneManager::loadNow(World& w, const std::string& name, std::string* error) {
    world_ = &w;
    if (!isPlainFileName(name)) {
        if (error) *error = quote(name) + " is not a scene name";
        return false;
    }
    std::shared_ptr<SceneDesc> desc = readScene(name, error);
    if (!desc) return false;
    return switchTo(w, name, std::move(desc), error);
}

// An unknown number is logged and leaves an earlier pending request in place.
void SceneManager::load(int buildIndex) {
    const std::string name = nameOf(buildIndex);
    if (name.empty()) {
        lastError_ = "load: " + noSceneNumbered(buildIndex);
        lastErrorMissing_ = true;
        log(lastError_);
        return;
    }
    load(name);
}

void SceneManager::load(const std::string& name) {
    // Only one request is kept, the latest. The operation of the replaced one is finished with an
    // error so that its holder does not wait forever.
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
        // Nothing is queued for an unknown number; the caller gets an operation that is already
        // done and carries the error.
        auto op = std::make_shared<SceneLoadOperation>();
        op->error = noSceneNumbered(buildIndex);
        lastError_ = "loadInBackground: " + op->error;
        lastErrorMissing_ = true;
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
    // `p` may be captured by reference because the Pending stays at one heap address and its
    // destructor joins the worker. The folder and file name are copied, so the worker touches
    // nothing of the manager. `parsed` is set last: whoever sees it true also sees the finished
    // `desc` and `error`.
    auto read = [&p, dir = assetsDir_, file = sceneFile(name)] {
        p.progress = 0.1f;
        std::string err;
        p.desc = readSceneDesc(dir, file, &err);
        p.error = std::move(err);
        p.progress = 0.9f;
        p.parsed = true;
    };
    if (filesReady_ && !filesReady_(name)) {
        p.readLater = std::move(read);
        return op;
    }
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: read and parse now; the switch still waits for the end
    // of the frame, as it does once a worker has finished.
    read();
#else
    p.worker = std::thread(std::move(read));
#endif
    return op;
}

void SceneManager::endFrame(World& w) {
    world_ = &w;
    if (!pending_) return;
    Pending& p = *pending_;
    // A name that is not plain skips the wait and goes on to be reported as an error below.
    if (filesReady_ && isPlainFileName(p.name) && !filesReady_(p.name)) return; // still on their way
    if (p.readLater) {
        // Here now: read on this thread, in one go (a file just fetched is in memory anyway).
        const std::function<void()> read = std::move(p.readLater);
        p.readLater = nullptr;
        read();
    }
    if (p.worker.joinable()) {
        // With `blocking_` set, the join below waits for the read to finish, so the switch is made
        // in this call.
        if (!p.parsed && !blocking_) {
            if (p.op) p.op->progress = p.progress;
            return;
        }
        p.worker.join();
    }
    // Taken out of the slot before the build, so a load() made while switchTo runs becomes a new
    // request for a later endFrame and does not destroy this one.
    std::unique_ptr<Pending> done = std::move(pending_);
    std::string err;
    bool ok = false, missing = false;
    if (!isPlainFileName(done->name)) {
        err = quote(done->name) + " is not a scene name";
    } else {
        // load() has no worker, so its file is read here. A background read brings only the
        // reader's message, which is swapped for the one listing the scenes when the file is
        // absent.
        if (!done->op) done->desc = readScene(done->name, &done->error);
        else if (!done->desc && !fileExists(assetsDir_ + "/" + sceneFile(done->name))) done->error = noSceneNamed(done->name);
        // Tells a scene that is not there from one whose file exists but could not be read or
        // parsed.
        missing = !done->desc && !fileExists(assetsDir_ + "/" + sceneFile(done->name));
        if (done->desc) ok = switchTo(w, done->name, std::move(done->desc), &err);
        else err = done->error;
    }
    if (!ok) {
        lastError_ = "load " + quote(done->name) + ": " + err;
        lastErrorMissing_ = missing;
        log(lastError_);
    }
    if (done->op) {
        if (!ok) done->op->error = err;
        done->op->progress = 1;
        // Set last, after the error and progress have their final values.
        done->op->done = true;
    }
}

SceneObject* SceneManager::templateRoot(World& w, const std::string& path, std::string* error) {
    world_ = &w;
    return templates_->get(w, path, error);
}

} // namespace zw
