// The ghost through the executable: a race driven headless keeps its ghost in the data folder,
// and the next run, driven the same way, shows the ghost (tagged "Ghost") exactly where its car
// is; with the ghost file damaged, the run goes on without one.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ExecutableSupport.h"

namespace {

using namespace e2e;

// Runs the game with the steps on stdin; its stdout, line by line.
std::vector<std::string> runWithSteps(const std::string& data, const std::string& steps) {
    const std::string scratch = scratchDir();
    std::ofstream(scratch + "/steps.txt") << steps;
    const std::string cmd = quote(ZEDWAY_EXE) + " --headless --assets-dir " + quote(ZEDWAY_ASSETS_DIR) + " --data-dir " +
                            quote(data) + " --scene Level_1 --play - < " + quote(scratch + "/steps.txt") + " 2>/dev/null";
    std::vector<std::string> lines;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[65536];
        while (fgets(buf, sizeof buf, p)) lines.emplace_back(buf);
        pclose(p);
    }
    return lines;
}

struct Poses {
    bool ghost = false;
    nlohmann::json ghostAt, carAt;
};
Poses posesIn(const std::string& line) {
    Poses p;
    const nlohmann::json answer = nlohmann::json::parse(line);
    for (const auto& o : answer["objects"]) {
        if (o["tag"] == "Ghost") p.ghost = true, p.ghostAt = o["position"];
        if (o["tag"] == "Car") p.carAt = o["position"];
    }
    return p;
}

TEST(GhostRun, TheNextRunShowsTheKeptGhostWhereTheSameDrivingPutsTheCar) {
    const std::string data = scratchDir() + "/data";
    const Outcome first = run({"--headless", "--scene", "Level_1", "--play", script("race-level1.json")}, ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_TRUE(std::filesystem::exists(data + "/ghosts/Level_1.ghost"));

    const std::string steps = R"({"waitScene": "Level_1", "within": 5}
{"hold": "Up"}
{"wait": 120}
{"query": {"tags": ["Ghost", "Car"]}}
{"wait": 240}
{"query": {"tags": ["Ghost", "Car"]}}
"end"
)";
    const std::vector<std::string> lines = runWithSteps(data, steps);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        const Poses p = posesIn(line);
        ASSERT_TRUE(p.ghost) << line;
        EXPECT_GT(p.carAt[2].get<float>(), 5.0f) << "the car is on its way";
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(p.ghostAt[i].get<float>(), p.carAt[i].get<float>(), 1e-4f) << line;
    }

    std::ofstream(data + "/ghosts/Level_1.ghost", std::ios::trunc) << "damaged";
    const std::vector<std::string> damaged = runWithSteps(data, steps);
    ASSERT_EQ(damaged.size(), 2u);
    EXPECT_FALSE(posesIn(damaged[0]).ghost) << "a damaged ghost is not shown";
}

} // namespace
