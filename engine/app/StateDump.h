// The state dump of automated runs: the active scene's name and every class-wide field block
// registered with TypeRegistry::addStatics, as JSON.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace zw {

class TypeRegistry;
class World;

// {"scene": "Menu", "statics": {"PlayerInfo": {"MONEY": 500, ...}, ...}}. Floats are written
// with the shortest digits that read back as the same float; references as the name of the
// object they point at (null when empty); assets as their path.
nlohmann::json dumpState(World& world, const TypeRegistry& registry);

// Writes dumpState() to `path` (replacing it). False and a message on failure.
bool writeStateDump(const std::string& path, World& world, const TypeRegistry& registry, std::string& error);

} // namespace zw
