// SceneDesc: a scene or template file read and parsed, not yet built. Parsing is the slow part of
// a load, so it happens here, where it can run off the main thread.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace zw {

struct SceneDesc {
    std::string file; // relative to the assets folder, for error messages ("scenes/Menu.json")
    nlohmann::json doc;
};

// Reads and parses `assetsDir/file`. Null and one line naming the file on failure (missing,
// unreadable, not JSON, no "objects" list, a key other than "objects" and "_generated").
std::shared_ptr<SceneDesc> readSceneDesc(const std::string& assetsDir, const std::string& file, std::string* error);
// The same for text already in memory.
std::shared_ptr<SceneDesc> parseSceneDesc(const std::string& file, const std::string& text, std::string* error);

// A file name as messages show it: a name from a file can be any length.
std::string shownFile(const std::string& file);

// Frees a parsed document on a background thread: a large document takes as long to free as a
// good part of its parse, and the main thread has a frame to finish.
void disposeInBackground(std::shared_ptr<SceneDesc> desc);
// Waits until every document handed to disposeInBackground is freed (shutdown, tests).
void waitForDisposals();

} // namespace zw
