// assets/build.json: build numbers, scenes loaded by name only, numbers kept for scenes to come.
#include <gtest/gtest.h>

#include "TempAssets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneDesc.h"
#include "engine/scene/SceneManager.h"

using namespace zw;

namespace {

// Checks how SceneManager reads a build list and what it answers when a scene is asked for. Three
// tests write a small asset folder through BuildFolder, add a SceneManager rooted there to a World
// and compare numbers, listings or error texts; the last one runs against the real assets.
// loadBuildList comes before the queries and loads by number, because those answer from the list
// it read. Error wording is part of what is checked, so a reworded message has to be changed here
// as well.
constexpr const char* kEmptyScene = R"({"objects": []})";

// A folder with empty scenes A, B, C and D and the given build.json.
struct BuildFolder : zwtest::TempAssets {
    // The list is written as given, valid or not. It may name scenes beyond these four, which is
    // how the case of a listed scene without a file arises.
    explicit BuildFolder(const std::string& buildJson) {
        for (const char* n : {"A", "B", "C", "D"}) write(std::string("scenes/") + n + ".json", kEmptyScene);
        write("build.json", buildJson);
    }
};

} // namespace

TEST(BuildList, OldAndNewFormsGiveTheSameNumbers) {
    struct Case {
        const char* label;
        const char* json;
        // The index is the build number; an empty string marks a number with no scene to load, as
        // 1 in the last case.
        std::vector<std::string> byNumber;
        const char* listed;
    };
    const std::vector<Case> cases = {
        {"plain list", R"({"scenes": ["A", "B", "C"]})", {"A", "B", "C"}, "A (0), B (1), C (2)"},
        {"numbered entries in any order", R"({"scenes": [{"name": "C", "number": 2}, {"name": "A", "number": 0}, {"name": "B", "number": 1}]})",
         {"A", "B", "C"}, "A (0), B (1), C (2)"},
        {"a gap kept for a planned scene, one by name only",
         R"({"scenes": [{"name": "A", "number": 0}, {"name": "C", "number": 2}, {"name": "D"}],
             "planned": [{"name": "Later", "number": 1}]})",
         {"A", "", "C"}, "A (0), C (2), D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BuildFolder assets(c.json);
        World w;
        SceneManager& scenes = w.addSystem<SceneManager>(assets.dir());
        std::string err;
        ASSERT_TRUE(scenes.loadBuildList(&err)) << err;
        EXPECT_EQ(scenes.buildList(), c.byNumber);
        EXPECT_EQ(scenes.listedScenes(), c.listed);
        // C has number 2 in all three cases, whether that comes from its place in a plain list,
        // from its own entry, or after a gap.
        EXPECT_EQ(scenes.buildIndexOf("C"), 2);
        EXPECT_EQ(scenes.buildIndexOf(""), -1) << "a gap is no scene's number";
    }
}

TEST(BuildList, BadListsAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* says;
    };
    // Scenes and planned entries share one set of names and one set of numbers, so a clash between
    // the two lists counts as a duplicate. Numbers must lie in 0-999, and 0 must belong to a
    // scene. The final entry is well-formed JSON whose value is too large for a double.
    const std::vector<Case> cases = {
        {R"({"scenes": ["A", "A"]})", "'A' is listed twice"},
        {R"({"scenes": [{"name": "A", "number": 0}, {"name": "B", "number": 0}]})", "build number 0 is given twice"},
        {R"({"scenes": ["A"], "planned": [{"name": "Later", "number": 0}]})", "build number 0 is given twice"},
        {R"({"scenes": ["A"], "planned": [{"name": "A", "number": 3}]})", "'A' is listed twice"},
        {R"({"scenes": ["A", "Menu"]})", "'Menu' has no file scenes/Menu.json; list it under \"planned\""},
        {R"({"scenes": [{"name": "B", "number": 1}]})", "no scene has build number 0"},
        {R"({"scenes": [{"name": "A", "number": -1}]})", "whole number 0-999"},
        {R"({"scenes": [{"name": "A", "number": 1000000}]})", "whole number 0-999"},
        {R"({"scenes": [{"name": "A", "numbr": 0}]})", "unknown key 'numbr'"},
        {R"({"scenes": ["../A"]})", "is not a scene name"},
        {R"({"scenes": ["A"], "planned": [{"name": "Later"}]})", "needs a \"number\""},
        {R"({"scenes": ["A"], "extra": 1})", "unknown key 'extra'"},
        {R"({"scenes": [1e999]})", "number overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        BuildFolder assets(c.json);
        World w;
        SceneManager& scenes = w.addSystem<SceneManager>(assets.dir());
        std::string err;
        EXPECT_FALSE(scenes.loadBuildList(&err));
        // rfind with position 0 can match only at the start, so this requires the message to begin
        // with the file's name.
        EXPECT_EQ(err.rfind("build.json: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

TEST(BuildList, AMissingSceneIsOneLineListingTheScenes) {
    BuildFolder assets(R"({"scenes": [{"name": "A", "number": 0}, {"name": "D"}],
                           "planned": [{"name": "Later", "number": 1}]})");
    World w;
    SceneManager& scenes = w.addSystem<SceneManager>(assets.dir());
    std::string err;
    ASSERT_TRUE(scenes.loadBuildList(&err)) << err;
    // Gives the failures below an active scene that they must leave alone, which the check of
    // activeName confirms.
    ASSERT_TRUE(scenes.loadNow(w, "A", &err)) << err;

    EXPECT_FALSE(scenes.loadNow(w, "Nope", &err));
    EXPECT_EQ(err, "no scene 'Nope' (no file scenes/Nope.json); build.json lists A (0), D");
    EXPECT_FALSE(scenes.loadNow(w, "Later", &err));
    EXPECT_EQ(err, "'Later' (build number 1) is not made yet; build.json lists A (0), D");

    // The setting outlives this test, so echo is switched back on before the next ASSERT, which
    // could leave the test early.
    Log::setEcho(false);
    // load() is given no error string here; lastError() holds the reason, with "load: " in front.
    scenes.load(1);
    EXPECT_EQ(scenes.lastError(), "load: build number 1 is kept for 'Later', not made yet; build.json lists A (0), D");
    // A number that nothing holds is refused on the spot: the error is there before a frame has
    // run.
    auto op = scenes.loadInBackground(7);
    EXPECT_EQ(op->error, "no scene with build number 7; build.json lists A (0), D");
    scenes.setBlockingBackgroundLoads(true);
    op = scenes.loadInBackground("Nope");
    // With blocking on, one frame is enough for the request to finish, even when it finishes with
    // an error.
    w.frame(1 / 60.f);
    Log::setEcho(true);
    ASSERT_TRUE(op->done);
    EXPECT_EQ(op->error, "no scene 'Nope' (no file scenes/Nope.json); build.json lists A (0), D");
    EXPECT_EQ(scenes.activeName(), "A");

    // A scene with a file but not in the list still loads by name, without a number.
    ASSERT_TRUE(scenes.loadNow(w, "C", &err)) << err;
    EXPECT_EQ(w.activeScene().buildIndex, -1);
    waitForDisposals();
}

// Game code loads scenes by these numbers; the scenes that exist keep theirs and the rest are kept.
TEST(BuildList, TheGamesNumbers) {
    World w;
    SceneManager& scenes = w.addSystem<SceneManager>(ZEDWAY_ASSETS_DIR);
    std::string err;
    ASSERT_TRUE(scenes.loadBuildList(&err)) << err;
    EXPECT_EQ(scenes.buildIndexOf("Splash"), 0);
    // TestGround is listed without a number: the lookup gives -1 although the listing below
    // contains its name.
    EXPECT_EQ(scenes.buildIndexOf("TestGround"), -1);
    EXPECT_NE(scenes.listedScenes().find("TestGround"), std::string::npos);
    EXPECT_NE(scenes.listedScenes().find("Showcase"), std::string::npos);
    // Every game scene keeps its number, built or still planned, so the game's loads by number
    // stay right as the scenes land.
    const char* game[] = {"Splash", "Menu", "Map", "Garage", "Level_1", "Level_2", "Level_3", "Level_4", "Level_5"};
    for (int n = 0; n <= 8; ++n) {
        if (scenes.buildIndexOf(game[n]) == n) continue;
        // A planned scene has no number to look up, so it is checked through the refusal: asking
        // for number n must say that it is kept for game[n].
        auto op = scenes.loadInBackground(n);
        EXPECT_NE(op->error.find(std::string("kept for '") + game[n] + "'"), std::string::npos) << op->error;
    }
}
