/*
 * Builds each template on first request and hands out the same original afterwards, while a worker
 * thread may already be parsing the files about to be needed. get() runs the whole path: look in
 * loaded_, refuse cycles and bad paths, take the parsed file from the worker or read it, then
 * build and remember the root. Only file reading and parsing happen on the worker; objects are
 * built on the thread that calls get(). The two threads meet in Ahead, where an entry's state,
 * changed under the mutex, decides which of them reads a file.
 */
#include "engine/scene/TemplateCache.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneDesc.h"

namespace zw {

namespace {
// Templates inside templates inside templates: each level is a file read and built on the stack.
constexpr std::size_t kMaxNesting = 16;

// "track/zombie": plain names joined by '/', so a path from a file never leaves templates/.
bool isSafeTemplatePath(const std::string& path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further slash, find gives npos and min turns it into the path's end. For
        // "track/zombie" the pieces are 0 to 5 and 6 to 12; start then becomes 13 and the loop
        // ends.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (!isPlainFileName(std::string_view(path).substr(start, slash - start))) return false;
        start = slash + 1;
    }
    return true;
}
} // namespace

// An entry goes Waiting, Reading, Read, Taken when the worker gets to it first, or straight from
// Waiting to Taken when get() does.
struct TemplateCache::Ahead {
    enum class State { Waiting, Reading, Read, Taken };
    struct Entry {
        std::string path;
        State state = State::Waiting;
        std::shared_ptr<SceneDesc> desc;
        std::string error;
    };
    std::mutex m;
    std::condition_variable readOne;
    std::vector<Entry> entries; // fixed once the worker runs; states change under `m`
    bool stop = false;
    std::thread worker;

    ~Ahead() {
        {
            // The lock must be released before the join, because a worker in the middle of a file
            // needs it to store its result. The worker looks at `stop` between files, so the join
            // waits for at most the file being read.
            std::lock_guard lock(m);
            stop = true;
        }
        if (worker.joinable()) worker.join();
        for (Entry& e : entries) disposeInBackground(std::move(e.desc)); // named but never built
    }
};

TemplateCache::TemplateCache(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
TemplateCache::~TemplateCache() = default;

std::vector<std::string> TemplateCache::namedIn(const SceneDesc& desc) {
    std::vector<std::string> out;
    // The lambda receives itself as `self` because it cannot name itself to recurse. Children are
    // walked even under an object that names a template.
    auto walk = [&out](auto& self, const nlohmann::json& list, int depth) -> void {
        if (!list.is_array() || depth > 64) return; // the builder reports what is malformed
        for (const nlohmann::json& o : list) {
            if (!o.is_object()) continue;
            if (auto t = o.find("template"); t != o.end() && t->is_string()) {
                const std::string& path = t->get_ref<const std::string&>();
                if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
            }
            if (auto c = o.find("children"); c != o.end()) self(self, *c, depth + 1);
        }
    };
    if (auto objects = desc.doc.find("objects"); objects != desc.doc.end()) walk(walk, *objects, 0);
    return out;
}

void TemplateCache::prefetch(const std::vector<std::string>& paths) {
#ifdef __EMSCRIPTEN__
    (void)paths;
#else
    ahead_.reset(); // joins the worker of an earlier list
    auto ahead = std::make_unique<Ahead>();
    for (const std::string& path : paths) {
        // An entry whose object has since been destroyed tests false here and is queued again, as
        // get() will have to rebuild it.
        if (auto it = loaded_.find(path); it != loaded_.end() && it->second) continue;
        if (!isSafeTemplatePath(path)) continue;
        ahead->entries.push_back(Ahead::Entry{path, Ahead::State::Waiting, nullptr, {}});
    }
    if (ahead->entries.empty()) return;
    // The thread keeps this raw pointer. It stays valid when the unique_ptr moves into ahead_,
    // since the Ahead itself does not move, and its destructor joins the thread before the entries
    // go.
    Ahead* a = ahead.get();
    a->worker = std::thread([a, dir = assetsDir_] {
        for (Ahead::Entry& e : a->entries) {
            {
                std::lock_guard lock(a->m);
                if (a->stop) return;
                if (e.state != Ahead::State::Waiting) continue; // get() read it itself
                e.state = Ahead::State::Reading;
            }
            // Reading is done without the lock, so get() can claim other entries meanwhile.
            std::string error;
            std::shared_ptr<SceneDesc> desc = readSceneDesc(dir, fileOf(e.path), &error);
            {
                std::lock_guard lock(a->m);
                e.desc = std::move(desc);
                e.error = std::move(error);
                e.state = Ahead::State::Read;
            }
            // The waiter rechecks its own entry's state, so a wake-up for another file just sends
            // it back to waiting.
            a->readOne.notify_all();
        }
    });
    ahead_ = std::move(ahead);
#endif
}

// True means the worker's result was used, even when it is a failure: `desc` is then null, `error`
// holds the worker's message, and the caller does not read the file again. False means the caller
// must read it.
bool TemplateCache::takeAhead(const std::string& path, std::shared_ptr<SceneDesc>& desc, std::string* error) {
    if (!ahead_) return false;
    Ahead& a = *ahead_;
    std::unique_lock lock(a.m);
    for (Ahead::Entry& e : a.entries) {
        if (e.path != path) continue;
        if (e.state == Ahead::State::Waiting || e.state == Ahead::State::Taken) {
            e.state = Ahead::State::Taken; // read here, now; the worker skips it
            return false;
        }
        // Waiting releases the mutex, which the worker needs to mark the entry Read; if it is Read
        // already, this returns at once.
        a.readOne.wait(lock, [&e] { return e.state == Ahead::State::Read; });
        e.state = Ahead::State::Taken;
        desc = std::move(e.desc);
        if (!desc && error) *error = std::move(e.error);
        return true;
    }
    return false;
}

SceneObject* TemplateCache::get(World& w, const std::string& path, std::string* error) {
    if (auto it = loaded_.find(path); it != loaded_.end()) {
        if (it->second) return it->second.get();
        loaded_.erase(it); // destroyed by someone; build it again
    }
    // building_ is the chain of templates under construction. If a holds b and b holds a, the
    // chain is a, b when a is asked for again, and the request fails instead of recursing forever.
    if (std::find(building_.begin(), building_.end(), path) != building_.end()) {
        if (error) *error = "template " + quote(path) + " contains itself";
        return nullptr;
    }
    if (building_.size() >= kMaxNesting) {
        if (error) *error = "templates nested more than " + std::to_string(kMaxNesting) + " deep";
        return nullptr;
    }
    if (!isSafeTemplatePath(path)) {
        if (error) *error = quote(path) + " is not a template path";
        return nullptr;
    }
    const std::string file = fileOf(path);
    std::shared_ptr<SceneDesc> desc;
    if (!takeAhead(path, desc, error)) desc = readSceneDesc(assetsDir_, file, error);
    if (!desc) return nullptr;
    if (desc->doc["objects"].size() != 1) {
        if (error) *error = shownFile(file) + ": a template holds exactly one root object";
        disposeInBackground(std::move(desc));
        return nullptr;
    }
    // The path stays on the chain just while buildScene runs. That call is given this cache, so
    // nested templates come back through get() and see it.
    building_.push_back(path);
    std::vector<SceneObject*> roots;
    const bool ok = buildScene(w, *desc, World::Build::Template, *this, roots, error);
    building_.pop_back();
    // The description can go only now, since buildScene reads from it.
    disposeInBackground(std::move(desc));
    if (!ok) return nullptr;
    // Recorded only after a successful build, so a failed template is tried afresh on the next
    // request.
    loaded_[path] = Ref<SceneObject>(roots.front());
    return roots.front();
}

} // namespace zw
