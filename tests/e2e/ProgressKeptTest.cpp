// The player's progress through whole runs of the game: what one run earns, the next one finds,
// however the first one ended.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/io/RecordBridge.h"
#include "engine/io/RecordFile.h"
#include "game/profile/Player.h"

#include "ExecutableSupport.h"

namespace {

using namespace e2e;

nlohmann::json playerInfo(const std::string& dumpFile) {
    return nlohmann::json::parse(readAll(dumpFile))["statics"]["PlayerInfo"];
}

void writeProgress(const std::string& dataDir, Player player) {
    std::filesystem::create_directories(dataDir);
    std::string error;
    ASSERT_TRUE(zw::RecordFile::write(dataDir + "/progress.dat", zw::toRecord("Player", player), &error)) << error;
}

// The race of level 1 ends on the result screen and the run stops there, as a player closing
// the game would: the next run, on the map, has the money, the race and the bests.
TEST(ProgressKept, ARaceQuitAtTheResultScreenIsThereForTheNextRun) {
    const std::string dir = scratchDir();
    const Outcome race = run({"--headless", "--scene", "Level_1", "--play", script("race-level1.json"), "--dump-state",
                              dir + "/race.json"},
                             ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(race.status, 0) << race.err;
    const nlohmann::json raced = playerInfo(dir + "/race.json");
    ASSERT_EQ(raced["RACES_COUNT"].get<int>(), 1);
    ASSERT_GT(raced["MONEY_EARNED"].get<int>(), 0);

    const Outcome next = run({"--headless", "--scene", "Map", "--frames", "3", "--dump-state", dir + "/next.json"},
                             ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(next.status, 0) << next.err;
    const nlohmann::json kept = playerInfo(dir + "/next.json");
    for (const char* field : {"MONEY", "MONEY_EARNED", "RACES_COUNT", "RESULTS_ZOMBIES", "RESULTS_ZOMBIES_BEST",
                              "RESULTS_WOODENBOXES", "RESULTS_RACEPROGRESS_LAST_LEVEL1"})
        EXPECT_EQ(kept[field], raced[field]) << field;
}

// A level opened from the command line races on the saved progress, and the map it leads to
// saves that progress, not the program's start-up values.
TEST(ProgressKept, ALevelOpenedDirectlyRacesOnTheSavedProgress) {
    const std::string dir = scratchDir();
    Player saved(PlayerType::Default);
    saved.MONEY = 999999999;
    saved.RACES_COUNT = 7;
    saved.CURRENT_CAR = CarType::CarMuscle;
    saved.CAR_MUSCLE_ISAVAILABLE = true;
    saved.CAR_MUSCLE_MOTORLEVEL = 3;
    writeProgress(dir + "/data", saved);

    std::ofstream(dir + "/to-map.json") << R"([{"wait": 20},
        {"hold": "Escape", "frames": 2}, {"click": "MapButton", "within": 5},
        {"waitScene": "Map", "within": 120}, "end"])";
    const Outcome o = run({"--headless", "--scene", "Level_3", "--play", dir + "/to-map.json", "--dump-state",
                           dir + "/map.json"},
                          ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(o.status, 0) << o.err;
    const nlohmann::json info = playerInfo(dir + "/map.json");
    EXPECT_EQ(info["MONEY"].get<int>(), 999999999);
    EXPECT_EQ(info["RACES_COUNT"].get<int>(), 7);
    EXPECT_EQ(info["CAR_MUSCLE_MOTORLEVEL"].get<int>(), 3);

    std::optional<zw::Record> file = zw::RecordFile::read(dir + "/data/progress.dat", nullptr);
    ASSERT_TRUE(file.has_value());
    Player back;
    ASSERT_TRUE(zw::fromRecord(*file, back, nullptr));
    EXPECT_EQ(back.MONEY, 999999999) << "the map saved over the player's progress";
    EXPECT_EQ(back.CURRENT_CAR, CarType::CarMuscle);
}

// A game told to end by the system (SIGTERM, as a logout or `kill` sends) stops after its
// frame and exits as a quit does, saving on the way out, instead of dying mid-frame.
TEST(ProgressKept, ATerminatedGameEndsItsRunAndExitsZero) {
    const std::string dir = scratchDir();
    const std::string cmd = quote(ZEDWAY_EXE) + " --headless --scene Map --frames 100000000 --assets-dir " +
                            quote(ZEDWAY_ASSETS_DIR) + " --data-dir " + quote(dir + "/data") + " --dump-state " +
                            quote(dir + "/end.json");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + cmd + " 2>/dev/null").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Until the map has started and saved, so the signal meets a running game.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(dir + "/data/progress.dat") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(std::filesystem::exists(dir + "/data/progress.dat"));
    kill(child, SIGTERM);
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFEXITED(raw)) << "killed by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "/end.json")) << "the run's end was never reached";
}

} // namespace

namespace {

// The map of a new player: the Muscle's button is locked and a click on it picks nothing and
// unlocks nothing. With the Truck earned, picking another car keeps it earned.
TEST(ProgressKept, TheMapsLockedCarStaysLockedAndAnEarnedTruckStaysEarned) {
    const std::string dir = scratchDir();
    std::ofstream(dir + "/pick.json") << R"([{"wait": 5}, {"click": "Car_1"}, {"click": "Car_4"}, {"wait": 2}, "end"])";
    Player fresh(PlayerType::Default);
    writeProgress(dir + "/data", fresh);
    const Outcome locked = run({"--headless", "--scene", "Map", "--play", dir + "/pick.json", "--dump-state",
                                dir + "/locked.json"},
                               ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(locked.status, 0) << locked.err;
    nlohmann::json info = playerInfo(dir + "/locked.json");
    EXPECT_EQ(info["CURRENT_CAR"], "CarAclass");
    EXPECT_FALSE(info["CAR_MUSCLE_ISAVAILABLE"].get<bool>());
    EXPECT_FALSE(info["CAR_TRUCK_ISAVAILABLE"].get<bool>());

    Player earned(PlayerType::Default);
    earned.CAR_TRUCK_ISAVAILABLE = true;
    earned.CAR_4X4_ISAVAILABLE = true;
    writeProgress(dir + "/data", earned);
    std::ofstream(dir + "/pick2.json") << R"([{"wait": 5}, {"click": "Car_2"}, {"wait": 2}, "end"])";
    const Outcome picked = run({"--headless", "--scene", "Map", "--play", dir + "/pick2.json", "--dump-state",
                                dir + "/picked.json"},
                               ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(picked.status, 0) << picked.err;
    info = playerInfo(dir + "/picked.json");
    EXPECT_EQ(info["CURRENT_CAR"], "Car4X4");
    EXPECT_TRUE(info["CAR_TRUCK_ISAVAILABLE"].get<bool>());
}

// The start menu beside a progress file written after the profile: "Choose" takes the profile,
// not the progress file, and makes no other profile.
TEST(ProgressKept, TheStartMenuOffersProfilesNotTheProgressFile) {
    const std::string dir = scratchDir();
    const std::string docs = std::string(ZEDWAY_ASSETS_DIR) + "/../docs/";
    const Outcome made = run({"--headless", "--play", docs + "first-race.json"}, ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(made.status, 0) << made.err;
    ASSERT_TRUE(std::filesystem::exists(dir + "/data/Ada.vqd"));
    // The progress file is the newest file of the folder.
    std::filesystem::last_write_time(dir + "/data/Ada.vqd",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));

    std::ofstream(dir + "/choose.json") << R"([{"wait": 10}, {"click": "StartButton"}, {"click": "ChooseButton", "within": 10},
        {"wait": 2}, "end"])";
    const Outcome chose = run({"--headless", "--scene", "Menu", "--play", dir + "/choose.json", "--dump-state",
                               dir + "/chose.json"},
                              ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(chose.status, 0) << chose.err;
    const nlohmann::json state = nlohmann::json::parse(readAll(dir + "/chose.json"))["statics"]["PlayerInformation"];
    EXPECT_EQ(state["PlayerName"], "Ada");
    std::vector<std::string> profiles;
    for (const auto& e : std::filesystem::directory_iterator(dir + "/data"))
        if (e.path().extension() == ".vqd") profiles.push_back(e.path().filename());
    EXPECT_EQ(profiles, std::vector<std::string>{"Ada.vqd"}) << "no second profile was made";
}

} // namespace
