// The map stops of the level table (tools/levels.json), which the menus generator also reads
// to put the level buttons on them: one stop a level, as fractions of the map picture (x right,
// y down).
#pragma once

#include <filesystem>
#include <vector>

#include "engine/math/Vec2.h"

namespace zw::tex {

// The table the build knows (the repository's tools/levels.json).
std::filesystem::path levelTable();
// Every level's "map_stop", in level order; throws std::runtime_error naming the file and the
// entry when the table cannot be read or a stop is not two fractions.
std::vector<Vec2> mapStops(const std::filesystem::path& table);

} // namespace zw::tex
