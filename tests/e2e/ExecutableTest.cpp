// Runs the built zedway program on the small assets folder next to this file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/RecordBridge.h"
#include "engine/io/RecordFile.h"
#include "game/profile/Player.h"

#include "ExecutableSupport.h"

namespace {

using namespace e2e;

TEST(Executable, HeadlessSceneRunsAndExitsZero) {
    const Outcome o = run({"--headless", "--scene", "Tiny", "--frames", "30"});
    EXPECT_EQ(o.status, 0) << o.err;
}

TEST(Executable, StartsAtBuildNumberZero) {
    const std::string dump = scratchDir() + "/first.json";
    const Outcome o = run({"--headless", "--frames", "2", "--dump-state", dump});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(nlohmann::json::parse(readAll(dump))["scene"], "Tiny");
}

TEST(Executable, BadCommandLinesAreOneLineAndStatusTwo) {
    struct Case { std::vector<std::string> args; const char* names; };
    const std::vector<Case> cases = {
        {{"--headless", "--warp"}, "unknown option --warp"},
        {{"--headless", "--frames", "many"}, "--frames"},
        {{"--headless", "--dt"}, "--dt needs a value"},
        {{"--headless", "Tiny"}, "unexpected argument \"Tiny\""},
        {{"--headless", "--screenshot", "x.png"}, "--screenshot needs a window"},
        {{"--headless", "--play", "/nonexistent/script.json"}, "/nonexistent/script.json"},
        {{"--headless", "--assets-dir", "/nonexistent/assets"}, "no assets folder"},
        {{"--size", "16384x16384", "--frames", "2"}, "--size: \"16384x16384\""},
        // A device or a pipe as the script: refused at once, not read for ever or waited on.
        {{"--headless", "--play", "/dev/zero"}, "/dev/zero: cannot read a device, expected a regular file"},
        {{"--replay", "/dev/zero"}, "/dev/zero: cannot read a device"},
        {{"--headless", "--\x1B]0;owned\x07"}, "unknown option --\\x1B]0;owned\\x07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        const Outcome o = run(c.args);
        EXPECT_EQ(o.status, 2);
        ASSERT_EQ(o.errLines.size(), 1u) << o.err;
        EXPECT_NE(o.errLines[0].find(c.names), std::string::npos) << o.errLines[0];
    }
}

// A pipe as the script, and an endless line on stdin for `--play -`: both end at once with one
// line and status 2 (the second once the line passes the cap, without eating the memory).
TEST(Executable, APipeOrAnEndlessStdinLineIsRefused) {
    const std::string dir = scratchDir();
    const std::string fifo = dir + "/steps.fifo";
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Outcome piped = run({"--headless", "--scene", "Tiny", "--play", fifo}, kDir + "/assets", "timeout 60 ");
    EXPECT_EQ(piped.status, 2) << piped.err;
    ASSERT_EQ(piped.errLines.size(), 1u) << piped.err;
    EXPECT_NE(piped.errLines[0].find("cannot read a pipe"), std::string::npos) << piped.errLines[0];

    const std::string cmd = "timeout 60 " + quote(ZEDWAY_EXE) + " --assets-dir " + quote(kDir + "/assets") + " --data-dir " +
                            quote(dir + "/data") + " --headless --scene Tiny --play - </dev/zero >/dev/null 2>" +
                            quote(dir + "/zero.txt");
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    const std::string err = readAll(dir + "/zero.txt");
    EXPECT_EQ(err, "zedway: stdin: line 1: longer than 1048576 bytes; a step is one short line of JSON\n");
}

// A 100,000-character name in any option, or control characters in it: still one short line
// that quotes a cut, escaped copy, and status 2.
TEST(Executable, HugeOrControlNamesGiveOneShortLine) {
    const std::string huge(100000, 'a');
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--scene", huge},          {"--headless", "--play", huge},
        {"--replay", huge},                       {"--headless", "--assets-dir", huge},
        {"--headless", "--" + huge},              {"--headless", "--scene", "Ti\x1B[2Jny\n"},
        {"--headless", "--play", "/tmp/\x1B]0;x\x07.json"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.back().substr(0, 40));
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 2);
        ASSERT_EQ(o.errLines.size(), 1u) << o.err.substr(0, 300);
        EXPECT_LT(o.errLines[0].size(), 400u) << o.errLines[0].substr(0, 300);
        EXPECT_EQ(o.errLines[0].find('\x1B'), std::string::npos) << o.errLines[0].substr(0, 300);
    }
}

TEST(Executable, BadScenesAreOneLineAndStatusTwo) {
    struct Case { const char* scene; const char* names; };
    const std::vector<Case> cases = {
        {"Broken", "NoSuchComponent"},
        {"Missing", "Missing.json"},
        {"HugeNumber", "HugeNumber.json: line 1, column 43: number overflow parsing '1e999'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const Outcome o = run({"--headless", "--scene", c.scene, "--frames", "5"});
        EXPECT_EQ(o.status, 2);
        ASSERT_EQ(o.errLines.size(), 1u) << o.err;
        EXPECT_NE(o.errLines[0].find(c.names), std::string::npos) << o.errLines[0];
    }
}

// A button that leads to a scene which is not there is one log line per press and the game
// stays where it is; a button into a scene file that is there and bad stops the run as bad assets.
// A recording or a state dump that cannot be written is one line and status 1; a script's
// failure is said after the state dump's, and its status is the run's.
TEST(Executable, FailedWritesAtTheEndAreALineEachAndTheScriptHasTheLastWord) {
    const std::string dir = scratchDir();
    const std::string noDump = dir + "/nowhere/state.json";
    const std::string noDumpLine = "zedway: cannot write the state dump to " + noDump;
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string stdinPrefix; // a command whose output is the run's stdin
        int status;
        std::vector<std::string> lines; // how each error line starts, in order
    };
    const std::vector<Case> cases = {
        {"state dump", {"--frames", "2", "--dump-state", noDump}, "", 1, {noDumpLine}},
        {"recording", {"--frames", "2", "--record", dir + "/nowhere/run.rec"}, "", 1,
         {"zedway: --record: cannot write " + dir + "/nowhere/run.rec"}},
        {"state dump, then a failed step", {"--play", script("wrong-scene.json"), "--dump-state", noDump}, "", 1,
         {noDumpLine, "zedway: play: step 1 (waitScene \"Garage\" within 20 frames): still in \"Tiny\" after 20 frames"}},
        {"state dump, then a bad streamed line", {"--play", "-", "--dump-state", noDump}, "echo '{\"wait\" 2}' | ", 2,
         {noDumpLine, "zedway: stdin: line 1: not valid JSON: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--headless", "--scene", "Tiny"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome o = run(args, kDir + "/assets", c.stdinPrefix);
        EXPECT_EQ(o.status, c.status) << o.err;
        ASSERT_EQ(o.errLines.size(), c.lines.size()) << o.err;
        for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(o.errLines[i].rfind(c.lines[i], 0), 0u) << o.errLines[i];
    }
}

// An assets folder whose build list is empty has no first scene to start in.
TEST(Executable, AnEmptyBuildListIsStatusTwo) {
    const std::string assets = scratchDir() + "/assets";
    std::filesystem::create_directories(assets + "/scenes");
    std::ofstream(assets + "/build.json") << R"({ "scenes": [] })";
    const Outcome o = run({"--headless", "--frames", "2"}, assets);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.errLines, std::vector<std::string>{"zedway: build.json lists no scenes"});
}

TEST(Executable, ADoorToAMissingSceneIsALogLineAndADoorToABadOneStops) {
    const Outcome missing = run({"--headless", "--scene", "Doors", "--play", script("door-to-nowhere.json")});
    EXPECT_EQ(missing.status, 0) << missing.err;
    ASSERT_EQ(missing.errLines.size(), 2u) << missing.err;
    for (const std::string& line : missing.errLines) EXPECT_NE(line.find("'Nowhere'"), std::string::npos) << line;

    const Outcome bad = run({"--headless", "--scene", "Doors", "--play", script("door-to-broken.json")});
    EXPECT_EQ(bad.status, 2);
    ASSERT_EQ(bad.errLines.size(), 1u) << bad.err;
    EXPECT_NE(bad.errLines[0].find("NoSuchComponent"), std::string::npos) << bad.errLines[0];
}

TEST(Executable, ScriptPlaysHeadlessAndDumpsState) {
    const std::string dump = scratchDir() + "/state.json";
    std::filesystem::remove(dump);
    const Outcome o = run({"--headless", "--scene", "Tiny", "--play", script("click-inside.json"), "--dump-state", dump});
    ASSERT_EQ(o.status, 0) << o.err;
    const nlohmann::json j = nlohmann::json::parse(readAll(dump));
    EXPECT_EQ(j["scene"], "Tiny");
    EXPECT_TRUE(j["statics"].is_object());
}

// "Hide" switches the panel off through its wired click, so "Inside" can no longer be found.
TEST(Executable, FailingStepSaysWhatItWaitedForAndExitsOne) {
    struct Case { const char* script; std::vector<std::string> extra; const char* says; };
    const std::vector<Case> cases = {
        {"click-hidden.json", {}, "step 2 (click \"Inside\"): no active object named \"Inside\" within 3 frames"},
        {"wrong-scene.json", {}, "step 1 (waitScene \"Garage\" within 20 frames): still in \"Tiny\" after 20 frames"},
        {"wrong-scene.json", {"--frames", "5"}, "the frame limit stopped the script after 5 frames, at step 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> args = {"--headless", "--scene", "Tiny", "--play", script(c.script)};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 1);
        ASSERT_FALSE(o.errLines.empty());
        EXPECT_NE(o.errLines.back().find(c.says), std::string::npos) << o.err;
    }
}

TEST(Executable, BadScriptIsStatusTwo) {
    struct Case { const char* script; const char* says; };
    const std::vector<Case> cases = {
        {"bad-key.json", "bad-key.json: step 1: unknown key \"Jump\""},
        {"huge-number.json", "huge-number.json: not valid JSON: line 1, column 11: number overflow parsing '1e999'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome o = run({"--headless", "--play", script(c.script)});
        EXPECT_EQ(o.status, 2);
        ASSERT_EQ(o.errLines.size(), 1u) << o.err;
        EXPECT_NE(o.errLines[0].find(c.says), std::string::npos) << o.errLines[0];
    }
}

// `--play -`: steps come on stdin, one per line, and queries answer on stdout, one line each.
TEST(Executable, StreamedStepsAnswerQueriesOnStdoutAndABadLineIsStatusTwo) {
    struct Case { const char* what; const char* lines; int status; std::size_t answers; const char* says; };
    const std::vector<Case> cases = {
        {"queries", "{\"wait\": 3}\n{\"query\": {\"names\": [\"Box\"]}}\n{\"click\": \"Hide\"}\n"
                    "{\"query\": {\"names\": [\"Inside\"], \"statics\": true}}\n",
         0, 2, nullptr},
        {"bad line", "{\"wait\": 1}\n{\"query\": {}}\n{\"wait\" 2}\n{\"wait\": 2}\n", 2, 1,
         "stdin: line 3: not valid JSON"},
        {"step gives up", "{\"click\": \"Nowhere\", \"within\": 3}\n", 1, 0,
         "step 1 (click \"Nowhere\"): no active object named \"Nowhere\" within 3 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = scratchDir();
        {
            std::ofstream(dir + "/steps.txt") << c.lines;
        }
        const std::string cmd = quote(ZEDWAY_EXE) + " --assets-dir " + quote(kDir + "/assets") + " --data-dir " +
                                quote(dir + "/data") + " --headless --scene Tiny --play - <" + quote(dir + "/steps.txt") +
                                " >" + quote(dir + "/out.txt") + " 2>" + quote(dir + "/err.txt");
        const int raw = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        const std::string err = readAll(dir + "/err.txt");
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << err;
        std::vector<nlohmann::json> answers;
        std::istringstream out(readAll(dir + "/out.txt"));
        for (std::string l; std::getline(out, l);) answers.push_back(nlohmann::json::parse(l));
        ASSERT_EQ(answers.size(), c.answers);
        if (c.says) {
            EXPECT_NE(err.find(c.says), std::string::npos) << err;
        }
        if (std::string(c.what) != "queries") continue;
        EXPECT_EQ(answers[0]["frame"], 3);
        EXPECT_EQ(answers[0]["scene"], "Tiny");
        EXPECT_EQ(answers[0]["objects"][0]["position"], nlohmann::json::parse("[0, 0, 5]"));
        EXPECT_FALSE(answers[0].contains("statics"));
        EXPECT_TRUE(answers[1]["objects"].empty()) << "the click hid the panel with Inside on it";
        EXPECT_TRUE(answers[1]["statics"].is_object());
    }
}

// Needs a display (./check provides one through Xvfb).
TEST(Executable, DesktopWindowRunsAndTakesAScreenshot) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const std::string png = scratchDir() + "/shot.png";
    std::filesystem::remove(png);
    Outcome o = run({"--scene", "Tiny", "--frames", "5", "--screenshot", png});
    ASSERT_EQ(o.status, 0) << o.err;
    // A display without vsync or a machine without sound is no error: the frame rate is held
    // by the game itself, and sound gets one line in the player's terms.
    EXPECT_EQ(o.err.find("vsync"), std::string::npos) << o.err;
    for (const std::string& line : o.errLines) {
        if (line.find("sound") != std::string::npos || line.find("audio") != std::string::npos) {
            EXPECT_EQ(line.rfind("Sound is off: no audio device was found (", 0), 0u) << line;
        }
    }
    EXPECT_EQ(readAll(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    o = run({"--scene", "Tiny", "--play", script("click-hidden.json")});
    EXPECT_EQ(o.status, 1) << "the script drives the window's UI too: " << o.err;
}

// Without a display SDL would fall back to a backend that never shows a window and the game
// would sit there; it must say so at once instead. The timeout guards against that hang.
TEST(Executable, NoDisplaySaysHowToRunHeadless) {
    const Outcome o = run({"--scene", "Tiny", "--frames", "5"}, kDir + "/assets",
                          "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 ");
    EXPECT_EQ(o.status, 1) << o.err;
    ASSERT_EQ(o.errLines.size(), 1u) << o.err;
    EXPECT_NE(o.errLines[0].find("no display"), std::string::npos) << o.errLines[0];
    EXPECT_NE(o.errLines[0].find("--headless"), std::string::npos) << o.errLines[0];
    EXPECT_NE(o.errLines[0].find("xvfb-run"), std::string::npos) << o.errLines[0];
}

// A data folder that cannot be written: the game runs, says once at the start that progress will
// not be kept, and says so again when a save then fails.
TEST(Executable, UnwritableDataFolderIsToldAtStartAndAtEachSave) {
    const std::string dir = scratchDir();
    std::ofstream(dir + "/save.json") << R"([{"wait": 2}, {"click": "SaveButton"}, {"wait": 2}])";
    for (const char* data : {"/proc/zedway-nowhere", "/proc/version/zedway"}) {
        SCOPED_TRACE(data);
        const Outcome o = run({"--headless", "--data-dir", data, "--scene", "SaveDev", "--play", dir + "/save.json"});
        EXPECT_EQ(o.status, 0) << o.err;
        int warnings = 0, failedSaves = 0;
        for (const std::string& line : o.errLines) {
            warnings += line.rfind("Progress will not be saved: ", 0) == 0;
            failedSaves += line.rfind("Progress could not be saved (", 0) == 0;
        }
        EXPECT_EQ(warnings, 1) << o.err;
        EXPECT_EQ(failedSaves, 1) << o.err;
        EXPECT_EQ(o.err.find("App:"), std::string::npos) << o.err;
    }
}

// The whole game as a new player meets it, through the example script of docs/automation.md:
// past the splash, a new profile, the map's first level and its story, the garage, a race to
// its result screen and back to the garage. A second run starts at the menu, chooses that
// profile and finds the race counted and paid for.
TEST(Executable, FirstRaceOfANewPlayerIsThereForTheNextRun) {
    const std::string dir = scratchDir();
    const std::string docs = std::string(ZEDWAY_ASSETS_DIR) + "/../docs/";
    const Outcome first = run({"--headless", "--play", docs + "first-race.json", "--dump-state", dir + "/first.json"},
                              ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(first.status, 0) << first.err;
    const nlohmann::json one = nlohmann::json::parse(readAll(dir + "/first.json"));
    EXPECT_EQ(one["scene"], "Garage");
    const nlohmann::json& raced = one["statics"]["PlayerInfo"];
    EXPECT_EQ(raced["RACES_COUNT"].get<int>(), 1);
    const int earned = raced["MONEY_EARNED"].get<int>();
    EXPECT_GE(earned, 0);
    EXPECT_EQ(raced["MONEY"].get<int>(), 500 + earned) << "a new player's 500 and what the race paid";
    EXPECT_GT(raced["RESULTS_RACEPROGRESS_LAST_LEVEL1"].get<float>(), 0.0f);
    EXPECT_TRUE(std::filesystem::exists(dir + "/data/Ada.vqd"));

    const Outcome second = run({"--headless", "--scene", "Menu", "--play", docs + "choose-player.json", "--dump-state",
                                dir + "/second.json"},
                               ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(second.status, 0) << second.err;
    const nlohmann::json two = nlohmann::json::parse(readAll(dir + "/second.json"));
    EXPECT_EQ(two["scene"], "Map");
    EXPECT_EQ(two["statics"]["PlayerInformation"]["PlayerName"], "Ada");
    EXPECT_EQ(two["statics"]["PlayerInformation"]["PlayerAvatar"], "female");
    EXPECT_EQ(two["statics"]["PlayerInfo"]["RACES_COUNT"].get<int>(), 1);
    EXPECT_EQ(two["statics"]["PlayerInfo"]["MONEY"].get<int>(), 500 + earned);
}

} // namespace

// The game's own showcase scene: the button plays the chime and shows the note. Clicking the
// note first must fail, since it only appears after the button was clicked.
TEST(Executable, ShowcaseButtonShowsTheNote) {
    const std::string dir = scratchDir();
    std::ofstream(dir + "/good.json") << R"([{"wait": 5}, {"click": "ChimeButton"}, {"click": "Note", "within": 3}])";
    std::ofstream(dir + "/early.json") << R"([{"wait": 5}, {"click": "Note", "within": 3}])";
    const Outcome good = run({"--headless", "--scene", "Showcase", "--play", dir + "/good.json"}, ZEDWAY_ASSETS_DIR);
    EXPECT_EQ(good.status, 0) << good.err;
    const Outcome early = run({"--headless", "--scene", "Showcase", "--play", dir + "/early.json"}, ZEDWAY_ASSETS_DIR);
    EXPECT_EQ(early.status, 1) << early.err;
}

// Progress survives a restart: one run saves (the developer profile, through a wired button), the
// next reads the file back; a fresh data folder starts from the default profile.
TEST(Executable, ProgressSavedByOneRunIsLoadedByTheNext) {
    const std::string dir = scratchDir();
    std::ofstream(dir + "/save.json") << R"([{"wait": 2}, {"click": "SaveButton"}, {"wait": 2}])";
    const Outcome saved = run({"--headless", "--scene", "SaveDev", "--play", dir + "/save.json",
                               "--dump-state", dir + "/first.json"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const auto money = [](const std::string& file) {
        return nlohmann::json::parse(readAll(file))["statics"]["PlayerInfo"]["MONEY"];
    };
    const auto developerMoney = money(dir + "/first.json");

    const Outcome loaded = run({"--headless", "--scene", "LoadSaved", "--frames", "3", "--dump-state", dir + "/second.json"});
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(money(dir + "/second.json"), developerMoney);

    std::filesystem::remove_all(dir + "/data");
    const Outcome fresh = run({"--headless", "--scene", "LoadSaved", "--frames", "3", "--dump-state", dir + "/third.json"});
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_NE(money(dir + "/third.json"), developerMoney) << "without the file the default profile loads";
}

// The game starts at the splash, which leads to the menu; the menu's extras open the test
// ground and the showcase.
TEST(Executable, MenuExtrasOpenTheTestGroundAndTheShowcase) {
    const std::string dir = scratchDir();
    for (const auto& [button, scene] : {std::pair{"TestGroundButton", "TestGround"}, std::pair{"ShowcaseButton", "Showcase"}}) {
        SCOPED_TRACE(button);
        const std::string file = dir + "/" + button + ".json";
        std::ofstream(file) << R"([{"waitScene": "Menu", "within": 400}, {"wait": 2}, {"click": "ExtrasButton"}, {"click": ")"
                            << button << R"("}, {"waitScene": ")" << scene << R"(", "within": 5}, {"wait": 30}])";
        const Outcome o = run({"--headless", "--play", file}, ZEDWAY_ASSETS_DIR);
        EXPECT_EQ(o.status, 0) << o.err;
    }
}

// Escape on the test ground leads back to the title screen.
TEST(Executable, EscapeLeavesTheTestGround) {
    const std::string file = scratchDir() + "/escape.json";
    std::ofstream(file) << R"([{"hold": "Up", "frames": 30}, {"hold": "Escape", "frames": 2},
                               {"waitScene": "Menu", "within": 5}])";
    const Outcome o = run({"--headless", "--scene", "TestGround", "--play", file}, ZEDWAY_ASSETS_DIR);
    EXPECT_EQ(o.status, 0) << o.err;
}

// A whole race of the first level with the accelerator held down: whether it ends by finishing,
// breaking down or overheating, the result screen comes up, the race is counted and what the
// car knocked down on the way is paid for.
TEST(Executable, RaceOfLevelOneReachesTheResultScreenAndPays) {
    const std::string dir = scratchDir();
    const Outcome before = run({"--headless", "--scene", "Level_1", "--frames", "1", "--dump-state", dir + "/start.json"},
                               ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(before.status, 0) << before.err;
    const nlohmann::json start = nlohmann::json::parse(readAll(dir + "/start.json"))["statics"]["PlayerInfo"];

    const Outcome race = run({"--headless", "--scene", "Level_1", "--play", script("race-level1.json"),
                              "--dump-state", dir + "/end.json"},
                             ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(race.status, 0) << race.err;
    const nlohmann::json end = nlohmann::json::parse(readAll(dir + "/end.json"));
    EXPECT_EQ(end["scene"], "Level_1");
    const nlohmann::json& info = end["statics"]["PlayerInfo"];
    EXPECT_EQ(info["RACES_COUNT"].get<int>(), start["RACES_COUNT"].get<int>() + 1);
    const int knocked = info["RESULTS_ZOMBIES"].get<int>() + info["RESULTS_HOMERS"].get<int>() +
                        info["RESULTS_WOODENBOXES"].get<int>() + info["RESULTS_ARMYNBOXES"].get<int>() +
                        info["RESULTS_METALBOXES"].get<int>();
    EXPECT_GT(knocked, 0) << "the car went the whole way without hitting anything";
    EXPECT_GT(info["MONEY"].get<int>(), start["MONEY"].get<int>());
    // Level 1's road bends away from a car that never steers: held straight it gets about a
    // quarter of the way.
    EXPECT_GT(info["RESULTS_RACEPROGRESS_LAST_LEVEL1"].get<float>(), 0.15f) << "the car hardly got going";
}

// The same race driven by a game controller: the right trigger is the accelerator, Start opens
// the pause menu (its resume button is there to be clicked) and the race runs on after it.
TEST(Executable, AControllerDrivesLevelOneAndItsStartButtonPauses) {
    const std::string dir = scratchDir();
    const Outcome race = run({"--headless", "--scene", "Level_1", "--play", script("race-level1-controller.json"),
                              "--dump-state", dir + "/end.json"},
                             ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(race.status, 0) << race.err;
    const nlohmann::json info = nlohmann::json::parse(readAll(dir + "/end.json"))["statics"]["PlayerInfo"];
    EXPECT_EQ(info["RACES_COUNT"].get<int>(), 1);
    EXPECT_GT(info["RESULTS_RACEPROGRESS_LAST_LEVEL1"].get<float>(), 0.15f) << "the trigger hardly drove the car";
}

// --size lays the headless UI out for that screen: the pause button sits at the top right of a
// 1024 × 768 screen, where a tap opens the menu; on the default 1280 × 720 screen the same
// point is bare road and the menu never opens.
TEST(Executable, SizeLaysTheScreenOutForThatWindow) {
    const std::string file = scratchDir() + "/pause-tap.json";
    std::ofstream(file) << R"([{"wait": 5}, {"tap": [955, 700]}, {"click": "ResumeButton", "within": 3}, "end"])";
    const Outcome sized = run({"--headless", "--scene", "Level_1", "--size", "1024x768", "--play", file},
                              ZEDWAY_ASSETS_DIR);
    EXPECT_EQ(sized.status, 0) << sized.err;
    const Outcome plain = run({"--headless", "--scene", "Level_1", "--play", file}, ZEDWAY_ASSETS_DIR);
    EXPECT_EQ(plain.status, 1) << plain.err;
    EXPECT_NE(plain.err.find("ResumeButton"), std::string::npos) << plain.err;
}

// The motor's first price, as the A-Class template sells it.
static float aClassMotorPrice(int level) {
    const nlohmann::json car = nlohmann::json::parse(readAll(std::string(ZEDWAY_ASSETS_DIR) + "/templates/cars/AClass.json"));
    for (const auto& c : car["objects"][0]["components"])
        if (c["type"] == "CarUpgradeControl") return c["PricesMotor"][level].get<float>();
    ADD_FAILURE() << "no CarUpgradeControl on the A-Class";
    return 0;
}

// A player with 10,000 opens the garage, buys the motor by its button and quits; the next run
// finds the purchase in the progress file.
TEST(Executable, GaragePurchaseIsInTheProgressFileOfTheNextRun) {
    const std::string dir = scratchDir();
    std::filesystem::create_directories(dir + "/data");
    Player player(PlayerType::Default);
    player.MONEY = 10000;
    player.MONEY_SPENT = 40;
    std::string error;
    ASSERT_TRUE(zw::RecordFile::write(dir + "/data/progress.dat", zw::toRecord("Player", player), &error)) << error;

    std::ofstream(dir + "/buy.json") << R"([{"wait": 3}, {"click": "BtnUpgradeMotor"}, {"wait": 3}, "end"])";
    const Outcome bought = run({"--headless", "--scene", "Garage", "--play", dir + "/buy.json"}, ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(bought.status, 0) << bought.err;

    const Outcome next = run({"--headless", "--scene", "Garage", "--frames", "3", "--dump-state", dir + "/next.json"},
                             ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(next.status, 0) << next.err;
    const nlohmann::json info = nlohmann::json::parse(readAll(dir + "/next.json"))["statics"]["PlayerInfo"];
    const int price = static_cast<int>(aClassMotorPrice(1));
    ASSERT_GT(price, 0);
    EXPECT_EQ(info["CAR_ACLASS_MOTORLEVEL"].get<int>(), 1);
    EXPECT_EQ(info["MONEY"].get<int>(), 10000 - price);
    EXPECT_EQ(info["MONEY_SPENT"].get<int>(), 40 + price);
}

// A recorded race played back from its recording alone reaches the same state, bit for bit,
// and the state does hang on the recorded input: a recording without the steering ends elsewhere.
TEST(Executable, ReplayOfARecordedRaceReachesTheSameState) {
    const std::string dir = scratchDir();
    const std::string recording = dir + "/race.rec";
    const Outcome recorded = run({"--headless", "--scene", "Level_1", "--play", script("record-level1.json"), "--record",
                                  recording, "--dump-state", dir + "/recorded.json"},
                                 ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string state = readAll(dir + "/recorded.json");
    EXPECT_GT(nlohmann::json::parse(state)["statics"]["PlayerInfo"]["RESULTS_RACEPROGRESS_LAST_LEVEL1"].get<float>(), 0.1f)
        << "the race got going";

    // Each replay starts from fresh progress, as the recorded run did.
    const Outcome replayed = run({"--replay", recording, "--data-dir", dir + "/replay-data", "--dump-state", dir + "/replayed.json"},
                                 ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(readAll(dir + "/replayed.json"), state);

    std::ifstream in(recording);
    std::ofstream straight(dir + "/straight.rec");
    int dropped = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"Left\"") != std::string::npos) ++dropped;
        else straight << line << "\n";
    }
    straight.close();
    ASSERT_EQ(dropped, 2) << "the script steers left once: a press and a release";
    const Outcome other = run({"--replay", dir + "/straight.rec", "--data-dir", dir + "/straight-data", "--dump-state",
                               dir + "/straight.json"},
                              ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_NE(readAll(dir + "/straight.json"), state);

    const Outcome bad = run({"--replay", dir + "/recorded.json"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("not an input recording"), std::string::npos) << bad.err;
}

// Driven by a game controller, a recording holds the controller's events and plays back to the
// same state; without its stick events it ends elsewhere.
TEST(Executable, ReplayOfAControllerRunReachesTheSameState) {
    const std::string dir = scratchDir();
    const std::string recording = dir + "/pad.rec";
    const Outcome recorded = run({"--headless", "--scene", "Level_1", "--play", script("record-pad-level1.json"), "--record",
                                  recording, "--dump-state", dir + "/recorded.json"},
                                 ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string state = readAll(dir + "/recorded.json");
    const Outcome replayed = run({"--replay", recording, "--data-dir", dir + "/replay-data", "--dump-state", dir + "/replayed.json"},
                                 ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(readAll(dir + "/replayed.json"), state);

    std::ifstream in(recording);
    std::ofstream straight(dir + "/straight.rec");
    int dropped = 0;
    // The left stick is the default axis, so its events are the axis moves without a "padAxis".
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"PadAxisMove\"") != std::string::npos && line.find("\"padAxis\"") == std::string::npos) ++dropped;
        else straight << line << "\n";
    }
    straight.close();
    ASSERT_EQ(dropped, 2) << "the stick moves once and back";
    const Outcome other = run({"--replay", dir + "/straight.rec", "--data-dir", dir + "/straight-data", "--dump-state",
                               dir + "/straight.json"},
                              ZEDWAY_ASSETS_DIR);
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_NE(readAll(dir + "/straight.json"), state);
}

// From any level, Escape opens the pause menu and its map button leads back to the level map.
TEST(Executable, ThePauseMenuLeadsBackToTheLevelMap) {
    const std::string file = scratchDir() + "/to-map.json";
    std::ofstream(file) << R"([{"wait": 20}, {"hold": "Escape", "frames": 2}, {"click": "MapButton", "within": 5},
                               {"waitScene": "Map", "within": 120}, "end"])";
    const Outcome o = run({"--headless", "--scene", "Level_2", "--play", file}, ZEDWAY_ASSETS_DIR);
    EXPECT_EQ(o.status, 0) << o.err;
}

namespace {

// A settings file with the gas on W: a script holding W drives the car down Level 1, one holding
// the arrow key that was the gas leaves it standing.
TEST(Executable, ARemappedGasKeyFromTheSettingsFileDrivesLevelOne) {
    const std::string dir = scratchDir();
    std::filesystem::create_directories(dir + "/data");
    std::ofstream(dir + "/data/settings.json")
        << R"({"musicVolume": 0.8, "effectsVolume": 1, "fullscreen": false, "drivingButtons": "automatic",
              "showFrameRate": false, "keys": {"gas": "W", "reverse": "Down", "steerLeft": "Left",
              "steerRight": "Right", "NO2": "Space", "pause": "Escape"}})";
    // How far the car goes while the key is held for three seconds.
    const auto driven = [&](const char* key) {
        const std::string steps = dir + "/" + key + ".json", out = dir + "/" + key + ".out";
        std::ofstream(steps) << R"([{"waitScene": "Level_1", "within": 5}, {"wait": 30},
            {"query": {"tags": ["Car"]}}, {"hold": ")" << key << R"(", "frames": 180}, {"query": {"tags": ["Car"]}}, "end"])";
        const std::string cmd = quote(ZEDWAY_EXE) + " --headless --assets-dir " + quote(ZEDWAY_ASSETS_DIR) + " --data-dir " +
                                quote(dir + "/data") + " --scene Level_1 --play " + quote(steps) + " >" + quote(out) +
                                " 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << key;
        std::istringstream lines(readAll(out));
        std::vector<nlohmann::json> answers;
        for (std::string l; std::getline(lines, l);) answers.push_back(nlohmann::json::parse(l));
        EXPECT_EQ(answers.size(), 2u) << key;
        if (answers.size() != 2 || answers[0]["objects"].empty() || answers[1]["objects"].empty()) return -1.0f;
        const auto at = [](const nlohmann::json& a) { return a["objects"][0]["position"].get<std::vector<float>>(); };
        const std::vector<float> from = at(answers[0]), to = at(answers[1]);
        return std::hypot(to[0] - from[0], to[2] - from[2]);
    };
    EXPECT_GT(driven("W"), 5.0f) << "W is the gas";
    const float up = driven("Up");
    EXPECT_GE(up, 0.0f);
    EXPECT_LT(up, 0.5f) << "Up no longer is";
}

} // namespace
