// TemplateCache: the originals of templates (assets/templates/PATH.json), each built once per
// World and kept outside every scene for spawn to copy.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace zw {

class World;
class SceneObject;
struct SceneDesc;

class TemplateCache {
public:
    explicit TemplateCache(std::string assetsDir);
    ~TemplateCache();

    // The original for `path` ("track/zombie", no extension), built on first use. Null and a
    // message naming the file, object and field when the template file is bad.
    SceneObject* get(World& w, const std::string& path, std::string* error);

    static std::string fileOf(const std::string& path) { return "templates/" + path + ".json"; }

    // Reads and parses these templates' files ahead, on a worker thread in the order given, while
    // the caller goes on building; get() then takes a parsed file instead of reading it itself
    // (or reads it itself when the worker has not reached it yet). Paths already built or not
    // template paths are left to get(), which reports any error as before. Replaces an earlier
    // list. Without threads (the browser build) it does nothing.
    void prefetch(const std::vector<std::string>& paths);
    // Template paths a scene file names directly, in the order they first appear.
    static std::vector<std::string> namedIn(const SceneDesc& desc);

private:
    struct Ahead;
    // The parsed file of `path` if the worker has it or is reading it (waits for it then).
    bool takeAhead(const std::string& path, std::shared_ptr<SceneDesc>& desc, std::string* error);
    std::unique_ptr<Ahead> ahead_;

    std::string assetsDir_;
    std::map<std::string, Ref<SceneObject>, std::less<>> loaded_;
    std::vector<std::string> building_; // templates being built now, to catch one that holds itself
};

} // namespace zw
