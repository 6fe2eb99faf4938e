/*
 * Turns the level table's JSON into a list of map positions, throwing at the first bad entry, so a
 * caller gets every stop or none.
 */
#include "tools/texgen/LevelTable.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace zw::tex {

std::filesystem::path levelTable() { return ZEDWAY_LEVEL_TABLE; }

std::vector<Vec2> mapStops(const std::filesystem::path& table) {
    std::ifstream in(table);
    if (!in) throw std::runtime_error(table.string() + ": cannot open the level table");
    // With exceptions off, malformed JSON comes back as a discarded value, so it ends in the same
    // error as a missing list.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("levels") || !doc["levels"].is_array())
        throw std::runtime_error(table.string() + ": not a level table (no \"levels\" list)");
    std::vector<Vec2> stops;
    for (const nlohmann::json& level : doc["levels"]) {
        // Each accepted level adds one stop, so after two stops the entry being checked is level
        // 3.
        const std::string where = table.string() + ": level " + std::to_string(stops.size() + 1) + ": map_stop ";
        // A const lookup must not be given a missing key, hence the contains test first.
        const nlohmann::json* s = level.contains("map_stop") ? &level["map_stop"] : nullptr;
        if (!s || !s->is_array() || s->size() != 2 || !(*s)[0].is_number() || !(*s)[1].is_number())
            throw std::runtime_error(where + "must be [x, y]");
        const Vec2 p{(*s)[0].get<float>(), (*s)[1].get<float>()};
        if (p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1) throw std::runtime_error(where + "lies off the map");
        stops.push_back(p);
    }
    if (stops.empty()) throw std::runtime_error(table.string() + ": the table has no levels");
    return stops;
}

} // namespace zw::tex
