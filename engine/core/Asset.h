// Shared, read-only data loaded from files under the assets folder (materials, sound clips,
// images, meshes). Components hold them in Asset<T> fields; each kind registers a loader.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace zw {

struct AssetHandle {
    std::string path; // as written in the scene file, relative to the assets folder
    std::shared_ptr<const void> data;
    explicit operator bool() const { return data != nullptr; }
};

// T must declare `static constexpr const char* kAssetKind`.
template <class T>
struct Asset : AssetHandle {
    Asset() = default;
    Asset(std::shared_ptr<const T> p, std::string path_ = {}) {
        path = std::move(path_);
        data = std::move(p);
    }
    const T* get() const { return static_cast<const T*>(data.get()); }
    const T* operator->() const { return get(); }
    explicit operator bool() const { return data != nullptr; }
};

namespace Assets {
// Reads one asset; returns null and sets `error` on failure. `fullPath` has no extension added.
using Loader = std::function<std::shared_ptr<const void>(const std::string& fullPath, std::string& error)>;

void registerLoader(const std::string& kind, Loader loader);
bool hasLoader(const std::string& kind);
// The folder asset paths are relative to (assets/ of the source tree unless set).
void setRoot(const std::string& dir);
const std::string& root();
// Loads once per (kind, path) and then hands out the cached copy. Null and `error` on failure.
std::shared_ptr<const void> load(const std::string& kind, const std::string& path, std::string& error);
template <class T>
Asset<T> load(const std::string& path, std::string& error) {
    auto p = load(T::kAssetKind, path, error);
    return Asset<T>(std::static_pointer_cast<const T>(p), path);
}
// Drops every cached asset (tests that rewrite files).
void clearCache();
} // namespace Assets

} // namespace zw
