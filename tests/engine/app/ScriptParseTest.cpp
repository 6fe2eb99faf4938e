#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/AutomationScript.h"
#include "engine/app/CommandLine.h"

namespace zw {
namespace {

TEST(ScriptParse, EveryActionAndItsDefaults) {
    const char* text = R"({"steps": [
        {"hold": ["Up", "space"], "frames": 30},
        {"hold": "A"},
        {"release": "A", "frames": 2},
        {"wait": 5},
        {"click": "StartButton"},
        {"press": "BtnGas", "frames": 90, "within": 10},
        {"tap": [640, 360.5]},
        {"waitScene": "Menu"},
        {"waitScene": "Garage", "within": 50},
        {"screenshot": "shot.png"},
        {"end": true},
        "end"
    ]})";
    AutomationScript s;
    std::string error;
    ASSERT_TRUE(parseScript(text, s, error)) << error;
    ASSERT_EQ(s.steps.size(), 12u);
    using A = ScriptStep::Action;
    EXPECT_EQ(s.steps[0].action, A::Hold);
    EXPECT_EQ(s.steps[0].keys, (std::vector<Key>{Key::Up, Key::Space}));
    EXPECT_EQ(s.steps[0].frames, 30);
    EXPECT_EQ(s.steps[1].frames, -1) << "a hold without frames stays held";
    EXPECT_EQ(s.steps[2].action, A::Release);
    EXPECT_EQ(s.steps[2].frames, 2);
    EXPECT_EQ(s.steps[3].frames, 5);
    EXPECT_EQ(s.steps[4].target, "StartButton");
    EXPECT_EQ(s.steps[4].within, kDefaultFindWithin);
    EXPECT_EQ(s.steps[5].frames, 90);
    EXPECT_EQ(s.steps[5].within, 10);
    EXPECT_EQ(s.steps[6].point, Vec2(640, 360.5f));
    EXPECT_EQ(s.steps[6].frames, 1);
    EXPECT_EQ(s.steps[7].within, kDefaultSceneWithin);
    EXPECT_EQ(s.steps[8].within, 50);
    EXPECT_EQ(s.steps[9].target, "shot.png");
    EXPECT_EQ(s.steps[10].action, A::End);
    EXPECT_EQ(s.steps[11].action, A::End);
    EXPECT_EQ(s.steps[8].describe(), "waitScene \"Garage\" within 50 frames");
}

TEST(ScriptParse, BareListIsAScriptToo) {
    AutomationScript s;
    std::string error;
    ASSERT_TRUE(parseScript(R"([{"wait": 1}])", s, error)) << error;
    EXPECT_EQ(s.steps.size(), 1u);
    ASSERT_TRUE(parseScript("[]", s, error)) << error;
    EXPECT_TRUE(s.steps.empty());
}

TEST(ScriptParse, ErrorsNameTheStepAndTheProblem) {
    struct Case { const char* text; const char* message; };
    const std::string deep = "[{\"wait\": " + std::string(100000, '[') + std::string(100000, ']') + "}]";
    const std::vector<Case> cases = {
        {"{", "not valid JSON"},
        {deep.c_str(), "not valid JSON: line 1, column 265: nested deeper than 256 levels"},
        {"[{\"wait\":\n 1e999}]", "not valid JSON: line 2, column 2: number overflow parsing '1e999'"},
        {"42", "\"steps\" must be a list"},
        {R"({"steps": [], "extra": 1})", "only \"steps\""},
        {R"({"steps": {"wait": 1}})", "\"steps\" must be a list"},
        {R"([{"wait": 1}, 7])", "step 2: a step must be an object"},
        {R"([{}])", "step 1: names no action"},
        {R"([{"jump": 3}])", "step 1: names no action"},
        {R"([{"wait": 1, "click": "B"}])", "one action per step"},
        {R"([{"wait": 1, "frames": 2}])", "\"frames\" is not something a wait step takes"},
        {R"([{"hold": "Up", "frame": 2}])", "\"frame\" is not something a hold step takes"},
        {R"([{"hold": "Jump"}])", "unknown key \"Jump\""},
        {R"([{"hold": []}])", "list of keys is empty"},
        {R"([{"hold": [1]}])", "keys must be names"},
        {R"([{"hold": "Up", "frames": 0}])", "1 or more"},
        {R"([{"hold": "Up", "frames": 2.5}])", "whole number"},
        {R"([{"wait": -1}])", "0 or more"},
        {R"([{"wait": "ten"}])", "whole number"},
        {R"([{"click": ""}])", "non-empty name"},
        {R"([{"click": 3}])", "non-empty name"},
        {R"([{"click": "B", "within": 0}])", "1 or more"},
        {R"([{"press": "B"}])", "needs \"frames\""},
        {R"([{"tap": [1]}])", "screen point [x, y]"},
        {R"([{"tap": "middle"}])", "screen point [x, y]"},
        {R"([{"tap": [1e39, 0]}])", "\"tap\" point is off any screen"},
        {R"([{"waitScene": "Menu", "frames": 3}])", "not something a waitScene step takes"},
        {R"([{"end": false}])", "{\"end\": true}"},
        {R"(["stop"])", "a step must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AutomationScript s;
        std::string error;
        EXPECT_FALSE(parseScript(c.text, s, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

// A script can hold any amount of text; a message quotes the start of it.
TEST(ScriptParse, LongInputIsCutInMessages) {
    const std::string k(100000, 'K');
    const std::vector<std::string> texts = {
        R"([{"hold": ")" + k + R"("}])",
        R"([{"hold": "Up", ")" + k + R"(": 1}])",
        R"([{"wait": 1, "x": ")" + k, // not JSON: the library's last token read
    };
    for (const std::string& text : texts) {
        AutomationScript s;
        std::string error;
        EXPECT_FALSE(parseScript(text, s, error));
        EXPECT_NE(error.find("KKK\u2026"), std::string::npos) << error.substr(0, 300);
        EXPECT_LT(error.size(), 400u) << error.substr(0, 300);
    }
    AutomationScript s;
    std::string error;
    ASSERT_TRUE(parseScript(R"([{"click": ")" + k + R"("}])", s, error)) << error.substr(0, 300);
    EXPECT_EQ(s.steps[0].describe(), "click \"" + std::string(60, 'K') + "\u2026\"");
}

TEST(ScriptParse, FileErrorsStartWithThePath) {
    AutomationScript s;
    std::string error;
    EXPECT_FALSE(loadScript("/nonexistent/dir/script.json", s, error));
    EXPECT_EQ(error.rfind("/nonexistent/dir/script.json: ", 0), 0u) << error;

    const std::string path = testing::TempDir() + "zw_bad_script.json";
    std::ofstream(path) << R"([{"wait": 1}, {"hold": "Nope"}])";
    EXPECT_FALSE(loadScript(path, s, error));
    EXPECT_EQ(error, path + ": step 2: unknown key \"Nope\"");
}

// ---------------------------------------------------------------------------------------------
// The command line

TEST(CommandLine, GoodOptions) {
    RunOptions o;
    std::string error;
    ASSERT_TRUE(parseCommandLine({"--headless", "--scene", "Menu", "--frames=120", "--dt", "0.02",
                                  "--data-dir", "/tmp/d", "--play", "s.json", "--dump-state", "out.json",
                                  "--assets-dir", "/a"},
                                 o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_EQ(o.scene, "Menu");
    EXPECT_EQ(o.frames, 120);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_TRUE(o.dtGiven);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.playFile, "s.json");
    EXPECT_EQ(o.dumpStateFile, "out.json");
    EXPECT_EQ(o.assetsDir, "/a");

    ASSERT_TRUE(parseCommandLine({"--replay", "r.rec", "--frames", "10"}, o, error)) << error;
    EXPECT_EQ(o.replayFile, "r.rec");
    EXPECT_TRUE(o.headless) << "a replay always runs headless";
    ASSERT_TRUE(parseCommandLine({"--dt", "0.02", "--record", "r.rec"}, o, error)) << error;
    EXPECT_EQ(o.recordFile, "r.rec");

    ASSERT_TRUE(parseCommandLine({}, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.frames, -1);
    EXPECT_FLOAT_EQ(o.dt, 1.0f / 60.0f);
    EXPECT_FALSE(o.dtGiven);
}

TEST(CommandLine, ProblemsAreOneLineNamingTheOption) {
    struct Case { std::vector<std::string> args; const char* message; };
    const std::vector<Case> cases = {
        {{"--speed", "3"}, "unknown option --speed"},
        {{"-h"}, "unexpected argument \"-h\""},
        {{"Menu"}, "unexpected argument \"Menu\""},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene="}, "--scene needs a non-empty value"},
        {{"--frames", "ten"}, "--frames: \"ten\" is not a whole number"},
        {{"--frames", "0"}, "--frames: \"0\""},
        {{"--frames", "-5"}, "--frames: \"-5\""},
        {{"--frames", "12x"}, "--frames: \"12x\""},
        {{"--dt", "0"}, "--dt: \"0\""},
        {{"--dt", "-0.1"}, "--dt: \"-0.1\""},
        {{"--dt", "nan"}, "--dt: \"nan\""},
        {{"--dt", "2"}, "--dt: \"2\""},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--record", "r.rec"}, "--record needs a fixed frame time"},
        {{"--replay", "r.rec", "--play", "s.json"}, "drop --play"},
        {{"--replay", "r.rec", "--scene", "Menu"}, "drop --scene"},
        {{"--replay", "r.rec", "--dt", "0.02"}, "drop --dt"},
        {{"--replay", "r.rec", "--record", "again.rec"}, "drop --record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        RunOptions o;
        std::string error;
        EXPECT_FALSE(parseCommandLine(c.args, o, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

} // namespace
} // namespace zw
