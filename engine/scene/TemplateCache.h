// TemplateCache: the originals of templates (assets/templates/PATH.json), each built once per
// World and kept outside every scene for spawn to copy.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace zw {

class World;
class SceneObject;

class TemplateCache {
public:
    explicit TemplateCache(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

    // The original for `path` ("track/zombie", no extension), built on first use. Null and a
    // message naming the file, object and field when the template file is bad.
    SceneObject* get(World& w, const std::string& path, std::string* error);

    static std::string fileOf(const std::string& path) { return "templates/" + path + ".json"; }

private:
    std::string assetsDir_;
    std::map<std::string, Ref<SceneObject>, std::less<>> loaded_;
    std::vector<std::string> building_; // templates being built now, to catch one that holds itself
};

} // namespace zw
