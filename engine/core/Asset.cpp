/*
 * Keeps process-wide tables of loaders and loaded assets, plus the root folder. load() tries the
 * cache first and then the kind's loader, so a loader must be registered before its kind is first
 * loaded.
 */
#include "engine/core/Asset.h"

#include <map>
#include <utility>

namespace zw::Assets {

namespace {
// Function-local statics are built on first use, so these tables are ready even for calls made
// during static initialization.
std::map<std::string, Loader>& loaders() {
    static std::map<std::string, Loader> m;
    return m;
}
std::map<std::pair<std::string, std::string>, std::shared_ptr<const void>>& cache() {
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<const void>> m;
    return m;
}
std::string& rootDir() {
#ifdef ZEDWAY_DEFAULT_ASSETS_DIR
    static std::string r = ZEDWAY_DEFAULT_ASSETS_DIR;
#else
    static std::string r = "assets";
#endif
    return r;
}
} // namespace

void registerLoader(const std::string& kind, Loader loader) { loaders()[kind] = std::move(loader); }
bool hasLoader(const std::string& kind) { return loaders().count(kind) != 0; }
void setRoot(const std::string& dir) {
    rootDir() = dir;
    // Cache keys leave out the root, so old entries would otherwise answer for the new folder.
    cache().clear();
}
const std::string& root() { return rootDir(); }

std::shared_ptr<const void> load(const std::string& kind, const std::string& path, std::string& error) {
    auto key = std::make_pair(kind, path);
    auto it = cache().find(key);
    if (it != cache().end()) return it->second;
    auto loader = loaders().find(kind);
    if (loader == loaders().end()) {
        error = "no loader for assets of kind '" + kind + "'";
        return nullptr;
    }
    auto data = loader->second(rootDir() + "/" + path, error);
    // Failures are not cached: a later call runs the loader again.
    if (data) cache().emplace(std::move(key), data);
    return data;
}

void clearCache() { cache().clear(); }

} // namespace zw::Assets
