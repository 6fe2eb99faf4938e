// The state dump of automated runs: the active scene's name and every class-wide field block
// registered with TypeRegistry::addStatics, as JSON.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zw {

class TypeRegistry;
class World;

// {"scene": "Menu", "statics": {"PlayerInfo": {"MONEY": 500, ...}, ...}}. Floats are written
// with the shortest digits that read back as the same float; references as the name of the
// object they point at (null when empty); assets as their path.
nlohmann::json dumpState(World& world, const TypeRegistry& registry);

// What a `query` step of an automation run asks about (docs/automation.md).
struct StateQuery {
    std::vector<std::string> names;   // active objects with these names
    std::vector<std::string> tags;    // and every active object with these tags
    std::vector<std::string> components; // the fields of these component types on each object
    bool allStatics = false;          // every class-wide block...
    std::vector<std::string> statics; // ...or just these ones
};

// {"frame": 120, "scene": "Level_1", "objects": [{"name", "tag", "position", "rotation",
// "velocity", "components"}], "statics": {...}}: the world's pose of each object asked for (once,
// in the order asked, names first), its rotation as Euler angles in degrees, its rigid body's
// velocity when it has one, and the reflected fields of the components asked for that it carries
// ({"TextLabel": {"text": ...}}). "components" and "statics" are there only when asked for;
// unknown names, types and blocks are left out.
nlohmann::json queryState(World& world, const TypeRegistry& registry, const StateQuery& query);

// Writes dumpState() to `path` (replacing it). False and a message on failure.
bool writeStateDump(const std::string& path, World& world, const TypeRegistry& registry, std::string& error);

} // namespace zw
