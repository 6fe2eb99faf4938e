// The map's stops come from the level table the menus generator reads too, so the road on the
// picture and the level buttons over it cannot drift apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/texgen/LevelTable.h"

namespace {

TEST(LevelTable, TheMapStopsAreTheTablesInLevelOrder) {
    std::ifstream in(zw::tex::levelTable());
    const nlohmann::json doc = nlohmann::json::parse(in);
    const auto stops = zw::tex::mapStops(zw::tex::levelTable());
    // A fatal check, because the loop indexes the JSON by the number of stops, and reading a const
    // array past its end is undefined.
    ASSERT_EQ(stops.size(), doc["levels"].size());
    for (std::size_t i = 0; i < stops.size(); ++i) {
        EXPECT_FLOAT_EQ(stops[i].x, doc["levels"][i]["map_stop"][0].get<float>()) << i;
        EXPECT_FLOAT_EQ(stops[i].y, doc["levels"][i]["map_stop"][1].get<float>()) << i;
    }
}

TEST(LevelTable, ABrokenTableIsNamedWithTheEntryThatIsWrong) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "zedway-level-table-test.json";
    const struct {
        const char* text;
        // A part of the expected message, not all of it. Levels are counted from 1 there: the
        // second entry, with its lone 0.5, is reported as level 2.
        const char* says;
    } cases[] = {
        {"{}", "no \"levels\" list"},
        {R"({"levels": [{"map_stop": [0.1, 0.2]}, {"map_stop": [0.5]}]})", "level 2: map_stop must be [x, y]"},
        {R"({"levels": [{"map_stop": [1.5, 0.2]}]})", "level 1: map_stop lies off the map"},
        {R"({"levels": []})", "has no levels"},
    };
    for (const auto& c : cases) {
        // The temporary stream truncates the previous case's text, then flushes and closes at the
        // end of this statement, so mapStops reads the complete new table.
        std::ofstream(file) << c.text;
        try {
            zw::tex::mapStops(file);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const std::runtime_error& e) {
            // Both searches run on the same message, which must give the reason and also the path
            // of the table.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
    // Removed before the last check, which needs the same path to lead to no file.
    std::filesystem::remove(file);
    EXPECT_THROW(zw::tex::mapStops(file), std::runtime_error) << "a missing table";
}

} // namespace
