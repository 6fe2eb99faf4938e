/*
 * Builds a template on first request and returns the same original from then on. get passes this
 * cache to buildScene, so a template used inside another comes back into get while the outer one
 * is still being built. `building_` is the stack of those open builds, and it stops both cycles
 * and excessive depth.
 */
#include "engine/scene/TemplateCache.h"

#include <algorithm>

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
    // With <=, the empty piece after a trailing slash is tested as well: "track/" is checked as
    // "track" and then "".
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (!isPlainFileName(std::string_view(path).substr(start, slash - start))) return false;
        start = slash + 1;
    }
    return true;
}
} // namespace

SceneObject* TemplateCache::get(World& w, const std::string& path, std::string* error) {
    if (auto it = loaded_.find(path); it != loaded_.end()) {
        if (it->second) return it->second.get();
        loaded_.erase(it); // destroyed by someone; build it again
    }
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
    std::shared_ptr<SceneDesc> desc = readSceneDesc(assetsDir_, file, error);
    if (!desc) return nullptr;
    if (desc->doc["objects"].size() != 1) {
        if (error) *error = shownFile(file) + ": a template holds exactly one root object";
        disposeInBackground(std::move(desc));
        return nullptr;
    }
    building_.push_back(path);
    std::vector<SceneObject*> roots;
    const bool ok = buildScene(w, *desc, World::Build::Template, *this, roots, error);
    // Popped before the result is looked at, so a failed build does not make the next request
    // report a template that contains itself.
    building_.pop_back();
    disposeInBackground(std::move(desc));
    if (!ok) return nullptr;
    // Stored only on success, so a bad file is read again at the next request. Taking the front
    // relies on the single-root check above.
    loaded_[path] = Ref<SceneObject>(roots.front());
    return roots.front();
}

} // namespace zw
