#include "engine/scene/SceneDesc.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/io/Files.h"
#include "engine/scene/JsonText.h"

namespace zw {

namespace {
// Scene files are text written by our tools and designers; anything this size is not one.
constexpr std::size_t kMaxSceneBytes = 256u * 1024 * 1024;
} // namespace

std::string shownFile(const std::string& file) { return cutForMessage(file, 2 * kMaxQuoted); }

std::shared_ptr<SceneDesc> parseSceneDesc(const std::string& file, const std::string& text, std::string* error) {
    auto desc = std::make_shared<SceneDesc>();
    desc->file = file;
    std::string what;
    if (!parseJsonText(text, desc->doc, what)) {
        if (error) *error = shownFile(file) + ": " + what;
        return nullptr;
    }
    if (!desc->doc.is_object() || !desc->doc.contains("objects") || !desc->doc["objects"].is_array()) {
        if (error) *error = shownFile(file) + ": expected an object with an \"objects\" list";
        return nullptr;
    }
    // "_generated" says which tool wrote the file; it is for people, and the only other key.
    for (auto it = desc->doc.begin(); it != desc->doc.end(); ++it) {
        if (it.key() == "objects" || (it.key() == "_generated" && it->is_string())) continue;
        if (error) *error = shownFile(file) + ": unknown key " + quote(it.key()) + " beside \"objects\"";
        return nullptr;
    }
    return desc;
}

std::shared_ptr<SceneDesc> readSceneDesc(const std::string& assetsDir, const std::string& file, std::string* error) {
    const std::string path = assetsDir + "/" + file;
    std::string text, readError;
    if (!readFile(path, text, &readError, kMaxSceneBytes)) {
        // The reader's message starts with the full path; the file name relative to the assets
        // folder says it once.
        const std::string shownPath = printablePath(path);
        if (readError.rfind(shownPath + ": ", 0) == 0) readError.erase(0, shownPath.size() + 2);
        if (error) *error = shownFile(file) + ": " + cutForMessage(readError, 4 * kMaxQuoted);
        return nullptr;
    }
    return parseSceneDesc(file, text, error);
}

#ifndef __EMSCRIPTEN__ // the browser build has no threads
namespace {

// One long-lived thread that drops the documents it is handed.
class Disposer {
public:
    ~Disposer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void push(std::shared_ptr<SceneDesc> d) {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        queue_.push_back(std::move(d));
        wake_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty() && stopping_) return;
            std::shared_ptr<SceneDesc> d = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            d.reset();
            lock.lock();
            busy_ = false;
            if (queue_.empty()) idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::shared_ptr<SceneDesc>> queue_;
    std::thread thread_;
    bool stopping_ = false;
    bool busy_ = false;
};

Disposer& disposer() {
    static Disposer d;
    return d;
}

} // namespace
#endif

void disposeInBackground(std::shared_ptr<SceneDesc> desc) {
#ifdef __EMSCRIPTEN__
    desc.reset(); // the browser build has no threads: freed here
#else
    if (desc) disposer().push(std::move(desc));
#endif
}

void waitForDisposals() {
#ifndef __EMSCRIPTEN__
    disposer().wait();
#endif
}

} // namespace zw
