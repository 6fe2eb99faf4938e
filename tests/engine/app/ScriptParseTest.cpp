/*
 * Checks the two text parsers behind automated runs: parseScript turns JSON into a list of
 * ScriptStep, and parseCommandLine turns an argument list into RunOptions. Both return a bool and
 * write their result or an error line through reference parameters, so a good input is judged by
 * the filled struct and a bad one by its message. Bad inputs sit in tables that pair each with a
 * fragment of the expected message, which leaves the wording around the fragment free to change.
 * No world is created and no step is played.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/AutomationScript.h"
#include "engine/app/CommandLine.h"

namespace zw {
namespace {

// The expectations index steps by their place in the list, so a step inserted in the middle shifts
// the ones after it. Pad and type steps have their own tests further down.
TEST(ScriptParse, EveryActionAndItsDefaults) {
    // A hold takes a list of keys or one bare name. The last two entries are the object and the
    // bare-string spelling of the same end step, which is why steps 10 and 11 both expect End.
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
    // An assertion that stops the test, because the indexing below would read past the end of a
    // shorter list.
    ASSERT_EQ(s.steps.size(), 12u);
    using A = ScriptStep::Action;
    EXPECT_EQ(s.steps[0].action, A::Hold);
    // The lower-case "space" gives Key::Space, and the keys keep the order they were written in.
    EXPECT_EQ(s.steps[0].keys, (std::vector<Key>{Key::Up, Key::Space}));
    EXPECT_EQ(s.steps[0].frames, 30);
    // -1 cannot be confused with a written count, since a hold of 0 frames is refused as not "1 or
    // more".
    EXPECT_EQ(s.steps[1].frames, -1) << "a hold without frames stays held";
    EXPECT_EQ(s.steps[2].action, A::Release);
    EXPECT_EQ(s.steps[2].frames, 2);
    // A wait has no "frames" field; the number given to "wait" itself lands in frames.
    EXPECT_EQ(s.steps[3].frames, 5);
    EXPECT_EQ(s.steps[4].target, "StartButton");
    // Step 4 gives no "within" and so gets the default for finding an object; step 5 writes 10 and
    // keeps it. Scene waits have a separate default, checked on step 7.
    EXPECT_EQ(s.steps[4].within, kDefaultFindWithin);
    EXPECT_EQ(s.steps[5].frames, 90);
    EXPECT_EQ(s.steps[5].within, 10);
    // 360.5 has an exact float value, so comparing the points with == is sound.
    EXPECT_EQ(s.steps[6].point, Vec2(640, 360.5f));
    EXPECT_EQ(s.steps[6].frames, 1);
    EXPECT_EQ(s.steps[7].within, kDefaultSceneWithin);
    EXPECT_EQ(s.steps[8].within, 50);
    // target is shared between actions: an object name for a click, a scene name for waitScene, a
    // file path for a screenshot.
    EXPECT_EQ(s.steps[9].target, "shot.png");
    EXPECT_EQ(s.steps[10].action, A::End);
    EXPECT_EQ(s.steps[11].action, A::End);
    // ScriptPlayer puts this same text in brackets after the step number in its failure messages,
    // so a change of wording here also breaks the player's tests.
    EXPECT_EQ(s.steps[8].describe(), "waitScene \"Garage\" within 50 frames");
}

TEST(ScriptParse, BareListIsAScriptToo) {
    AutomationScript s;
    std::string error;
    ASSERT_TRUE(parseScript(R"([{"wait": 1}])", s, error)) << error;
    EXPECT_EQ(s.steps.size(), 1u);
    // s still holds the one step of the parse above, so the empty list also shows that a parse
    // replaces old steps instead of adding to them.
    ASSERT_TRUE(parseScript("[]", s, error)) << error;
    EXPECT_TRUE(s.steps.empty());
}

TEST(ScriptParse, ErrorsNameTheStepAndTheProblem) {
    struct Case { const char* text; const char* message; };
    // The column in the expected message follows from this text. The prefix is 10 characters and
    // opens two levels, a list and an object, so 254 more brackets reach level 256 and the 255th
    // is one too deep, at column 10 + 255 = 265. The string must outlive the table, which keeps
    // only its c_str() pointer.
    const std::string deep = "[{\"wait\": " + std::string(100000, '[') + std::string(100000, ']') + "}]";
    // Rows go from broken JSON through the shape of the document to the fields of single steps.
    // Steps are counted from 1 in messages, so the bad second entry is "step 2". Fields a step
    // does not take are refused, not ignored, which catches "frame" written for "frames". 1e999
    // overflows while the JSON is read, but 1e39 fits a double and only exceeds the float range of
    // about 3.4e38, so it gets the tap message instead.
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
        // Holds even for the row whose script contains a line break: the position is reported as
        // numbers and the input's own newline is not copied.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

// A script can hold any amount of text; a message quotes the start of it.
TEST(ScriptParse, LongInputIsCutInMessages) {
    const std::string k(100000, 'K');
    // Three places where input text ends up in a message: an unknown key, an unknown field name
    // and a string that is never closed.
    const std::vector<std::string> texts = {
        R"([{"hold": ")" + k + R"("}])",
        R"([{"hold": "Up", ")" + k + R"(": 1}])",
        R"([{"wait": 1, "x": ")" + k, // not JSON: the library's last token read
    };
    for (const std::string& text : texts) {
        AutomationScript s;
        std::string error;
        EXPECT_FALSE(parseScript(text, s, error));
        // Finding a few K's followed by the ellipsis shows that the text was quoted and visibly
        // cut, not just dropped.
        EXPECT_NE(error.find("KKK\u2026"), std::string::npos) << error.substr(0, 300);
        // Without a cut the message would run to over 100000 characters. The output on failure is
        // shortened as well, so a broken cut does not flood the test log.
        EXPECT_LT(error.size(), 400u) << error.substr(0, 300);
    }
    AutomationScript s;
    std::string error;
    // A long name is valid input and parses; describe() then shows its first 60 characters and an
    // ellipsis.
    ASSERT_TRUE(parseScript(R"([{"click": ")" + k + R"("}])", s, error)) << error.substr(0, 300);
    EXPECT_EQ(s.steps[0].describe(), "click \"" + std::string(60, 'K') + "\u2026\"");
}

TEST(ScriptParse, FileErrorsStartWithThePath) {
    AutomationScript s;
    std::string error;
    EXPECT_FALSE(loadScript("/nonexistent/dir/script.json", s, error));
    // rfind with position 0 can match only at the start, so this is a "starts with" test. The
    // reason that follows the path is left open.
    EXPECT_EQ(error.rfind("/nonexistent/dir/script.json: ", 0), 0u) << error;

    const std::string path = testing::TempDir() + "zw_bad_script.json";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before loadScript opens it.
    std::ofstream(path) << R"([{"wait": 1}, {"hold": "Nope"}])";
    EXPECT_FALSE(loadScript(path, s, error));
    // The whole line is compared: the path, a colon and then the message parseScript gives for the
    // same text.
    EXPECT_EQ(error, path + ": step 2: unknown key \"Nope\"");
}

// ---------------------------------------------------------------------------------------------
// The command line

TEST(ScriptParse, PadStepsSetControllerButtonsAndAxes) {
    AutomationScript s;
    std::string error;
    ASSERT_TRUE(parseScript(R"([{"pad": {"RightTrigger": 1, "LeftX": -0.5, "Start": 1}, "frames": 30},
                                {"pad": {"A": 0}}])", s, error)) << error;
    ASSERT_EQ(s.steps.size(), 2u);
    EXPECT_EQ(s.steps[0].action, ScriptStep::Action::Pad);
    EXPECT_EQ(s.steps[0].frames, 30);
    ASSERT_EQ(s.steps[0].pad.size(), 3u);
    // The order of the parsed controls is not relied on; each flag is raised by whichever entry
    // matches.
    bool trigger = false, stick = false, start = false;
    for (const auto& c : s.steps[0].pad) {
        // index is a PadAxis or a PadButton depending on axis, so the flag has to be tested along
        // with the number.
        trigger |= c.axis && c.index == static_cast<int>(PadAxis::RightTrigger) && c.value == 1;
        stick |= c.axis && c.index == static_cast<int>(PadAxis::LeftX) && c.value == -0.5f;
        start |= !c.axis && c.index == static_cast<int>(PadButton::Start) && c.value == 1;
    }
    EXPECT_TRUE(trigger && stick && start);
    EXPECT_EQ(s.steps[1].frames, -1) << "left set";
    // Buttons take only 0 or 1 while axes take fractions, so 0.5 is refused for A although -0.5 is
    // fine for LeftX above.
    struct Bad { const char* text; const char* message; } bad[] = {
        {R"([{"pad": {"Jump": 1}}])", "unknown controller button or axis \"Jump\""},
        {R"([{"pad": {"A": 0.5}}])", "is 1 (down) or 0 (up)"},
        {R"([{"pad": {"LeftX": 2}}])", "lies in -1 to 1"},
        {R"([{"pad": {}}])", "needs controls"},
        {R"([{"pad": {"A": 1}, "within": 3}])", "is not something a pad step takes"},
    };
    for (const Bad& b : bad) {
        AutomationScript out;
        EXPECT_FALSE(parseScript(b.text, out, error)) << b.text;
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
}

TEST(CommandLine, GoodOptions) {
    RunOptions o;
    std::string error;
    // Mixes the two spellings, "--name value" and "--name=value", in one list.
    ASSERT_TRUE(parseCommandLine({"--headless", "--scene", "Menu", "--frames=120", "--dt", "0.02",
                                  "--data-dir", "/tmp/d", "--play", "s.json", "--dump-state", "out.json",
                                  "--assets-dir", "/a", "--size", "2340x1080"},
                                 o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_EQ(o.scene, "Menu");
    EXPECT_EQ(o.frames, 120);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    // dt alone cannot tell a written value from the default, so a separate flag records that --dt
    // was given.
    EXPECT_TRUE(o.dtGiven);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.playFile, "s.json");
    EXPECT_EQ(o.dumpStateFile, "out.json");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.width, 2340);
    EXPECT_EQ(o.height, 1080);

    // A replay accepts --frames, while --play, --scene, --dt, --record and --fullscreen beside it
    // are refused in the table of problems below.
    ASSERT_TRUE(parseCommandLine({"--replay", "r.rec", "--frames", "10"}, o, error)) << error;
    EXPECT_EQ(o.replayFile, "r.rec");
    EXPECT_TRUE(o.headless) << "a replay always runs headless";
    // Recording needs a fixed frame time. --dt provides it here and --headless does in the next
    // test; --record with neither is refused.
    ASSERT_TRUE(parseCommandLine({"--dt", "0.02", "--record", "r.rec"}, o, error)) << error;
    EXPECT_EQ(o.recordFile, "r.rec");

    ASSERT_TRUE(parseCommandLine({"--render-scale", "0.75", "--frame-stats", "f.json"}, o, error)) << error;
    EXPECT_FLOAT_EQ(o.renderScale, 0.75f);
    EXPECT_EQ(o.frameStatsFile, "f.json");

    // The insets are read as left, top, right, bottom. Four different numbers make any swapped
    // pair show up.
    ASSERT_TRUE(parseCommandLine({"--touch-ui", "--pixel-ratio", "2.75", "--safe-insets=44,0,30,21"}, o, error)) << error;
    EXPECT_TRUE(o.touchUi);
    EXPECT_FLOAT_EQ(o.pixelRatio, 2.75f);
    EXPECT_EQ(o.safeInsets.left, 44);
    EXPECT_EQ(o.safeInsets.top, 0);
    EXPECT_EQ(o.safeInsets.right, 30);
    EXPECT_EQ(o.safeInsets.bottom, 21);

    // o carries values from the parses above, with frames last set to 10, so finding -1 again
    // shows that a parse starts from the defaults.
    ASSERT_TRUE(parseCommandLine({}, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.frames, -1);
    EXPECT_FLOAT_EQ(o.dt, 1.0f / 60.0f);
    EXPECT_FALSE(o.dtGiven);
    // The first parse set o to 2340x1080, so the default size is read from options no other parse
    // has touched.
    RunOptions fresh;
    ASSERT_TRUE(parseCommandLine({}, fresh, error));
    EXPECT_EQ(fresh.width, 1280);
    EXPECT_EQ(fresh.height, 720);
}

// The fields a parse changed from a run's defaults, as "field" or "field=value".
std::vector<std::string> changedFields(const RunOptions& o) {
    // Entries come out in the order of the checks below, not of the arguments: "--record r.rec
    // --headless" yields headless first. Expected lists must follow that order, and a new field
    // takes part only once it has a check here.
    const RunOptions d;
    std::vector<std::string> c;
    auto text = [&](const char* name, const std::string& now, const std::string& before) {
        if (now != before) c.push_back(std::string(name) + "=" + now);
    };
    auto flag = [&](const char* name, bool now, bool before) {
        if (now != before) c.push_back(name);
    };
    text("dataDir", o.dataDir, d.dataDir);
    text("assetsDir", o.assetsDir, d.assetsDir);
    text("scene", o.scene, d.scene);
    flag("fullscreen", o.fullscreen, d.fullscreen);
    // One option sets both numbers, so they make a single entry.
    if (o.width != d.width || o.height != d.height) c.push_back("size=" + std::to_string(o.width) + "x" + std::to_string(o.height));
    flag("headless", o.headless, d.headless);
    // std::to_string prints six decimals, hence "dt=0.500000" in the table for 0.5.
    if (o.dt != d.dt) c.push_back("dt=" + std::to_string(o.dt));
    flag("dtGiven", o.dtGiven, d.dtGiven);
    if (o.frames != d.frames) c.push_back("frames=" + std::to_string(o.frames));
    text("playFile", o.playFile, d.playFile);
    text("recordFile", o.recordFile, d.recordFile);
    text("replayFile", o.replayFile, d.replayFile);
    text("dumpStateFile", o.dumpStateFile, d.dumpStateFile);
    text("screenshotFile", o.screenshotFile, d.screenshotFile);
    flag("help", o.help, d.help);
    return c;
}

// Each option sets its own field and no other, in either spelling; a value is the next argument
// whatever it looks like.
TEST(CommandLine, EachOptionSetsItsOwnField) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> changed;
    };
    // "--data-dir --headless" takes the second word as the directory and leaves headless off.
    // "--scene=Menu=2" splits at the first equals sign only. A capital X also separates a size.
    // --replay changes headless along with its own field, and --dt changes dtGiven.
    const std::vector<Case> cases = {
        {{"--fullscreen"}, {"fullscreen"}},
        {{"--headless"}, {"headless"}},
        {{"--help"}, {"help"}},
        {{"--data-dir", "--headless"}, {"dataDir=--headless"}},
        {{"--assets-dir=/a"}, {"assetsDir=/a"}},
        {{"--scene=Menu=2"}, {"scene=Menu=2"}},
        {{"--play", "-"}, {"playFile=-"}},
        {{"--record", "r.rec", "--headless"}, {"headless", "recordFile=r.rec"}},
        {{"--replay=r.rec"}, {"headless", "replayFile=r.rec"}},
        {{"--dump-state", "d.json"}, {"dumpStateFile=d.json"}},
        {{"--screenshot=s.png"}, {"screenshotFile=s.png"}},
        {{"--frames", "7"}, {"frames=7"}},
        {{"--size=640X480"}, {"size=640x480"}},
        {{"--dt", "0.5"}, {"dt=0.500000", "dtGiven"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        RunOptions o;
        std::string error;
        ASSERT_TRUE(parseCommandLine(c.args, o, error)) << error;
        // Comparing whole lists makes an extra changed field fail the row just as a missing one
        // does.
        EXPECT_EQ(changedFields(o), c.changed);
    }
}

TEST(CommandLine, ProblemsAreOneLineNamingTheOption) {
    struct Case { std::vector<std::string> args; const char* message; };
    // A missing value ("--scene") and an empty one ("--scene=") get different messages. "-5" is
    // read as the value of --frames and fails as a number, not as an unknown option. Sizes must
    // lie within 320x240 to 8192x8192, so 1280x8193 is one pixel too tall. A conflict with
    // --replay names the option to drop.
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
        {{"--size", "1920"}, "--size: \"1920\" is not WIDTHxHEIGHT"},
        {{"--size", "1920x"}, "--size: \"1920x\""},
        {{"--size", "x1080"}, "--size: \"x1080\""},
        {{"--size", "0x720"}, "--size: \"0x720\""},
        {{"--size", "-1280x720"}, "--size: \"-1280x720\""},
        {{"--size", "99999x720"}, "--size: \"99999x720\""},
        {{"--size", "1280x720x3"}, "--size: \"1280x720x3\""},
        {{"--record", "r.rec"}, "--record needs a fixed frame time"},
        {{"--size", "16384x16384"}, "--size: \"16384x16384\" is not WIDTHxHEIGHT in pixels (320x240 to 8192x8192)"},
        {{"--headless", "--size", "1280x8193"}, "--size: \"1280x8193\""},
        {{"--replay", "r.rec", "--play", "s.json"}, "drop --play"},
        {{"--replay", "r.rec", "--scene", "Menu"}, "drop --scene"},
        {{"--replay", "r.rec", "--dt", "0.02"}, "drop --dt"},
        {{"--replay", "r.rec", "--record", "again.rec"}, "drop --record"},
        {{"--replay", "r.rec", "--fullscreen"}, "drop --fullscreen"},
        {{"--help=1"}, "--help takes no value"},
        {{"--frames="}, "--frames needs a non-empty value"},
        {{"--size"}, "--size needs a value"},
        {{"--render-scale", "0.1"}, "--render-scale: \"0.1\" is not a scale from 0.25 to 1"},
        {{"--render-scale", "1.5"}, "--render-scale: \"1.5\""},
        {{"--render-scale", "half"}, "--render-scale: \"half\""},
        {{"--frame-stats"}, "--frame-stats needs a value"},
        {{"--touch-ui=yes"}, "--touch-ui takes no value"},
        {{"--pixel-ratio", "0.2"}, "--pixel-ratio: \"0.2\" is not a ratio from 0.5 to 8"},
        {{"--pixel-ratio", "3x"}, "--pixel-ratio: \"3x\""},
        {{"--safe-insets", "10,0,10"}, "--safe-insets: \"10,0,10\" is not LEFT,TOP,RIGHT,BOTTOM"},
        {{"--safe-insets", "10,0,10,0,5"}, "--safe-insets: \"10,0,10,0,5\""},
        {{"--safe-insets", "10,,10,0"}, "--safe-insets: \"10,,10,0\""},
        {{"--safe-insets", "-4,0,0,0"}, "--safe-insets: \"-4,0,0,0\""},
        {{"--safe-insets", "0,0,0,1001"}, "--safe-insets: \"0,0,0,1001\""},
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

// Whatever an argument holds, the error line quotes a short, harmless copy of it: no escape
// sequence or newline reaches the terminal, and a huge argument is cut.
TEST(CommandLine, ProblemsQuoteArgumentsCutAndEscaped) {
    const std::string huge(100000, 'z');
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // The first four rows hold control or non-ASCII bytes, which come out as a backslash, an x and
    // two upper-case hex digits, so a newline reads \x0A. The last four carry 100000 characters,
    // where the length limit in the loop shows that the text was cut or left out.
    const std::vector<Case> cases = {
        {{"--\x1B[2J\x1B[31mred"}, "unknown option --\\x1B[2J\\x1B[31mred (try --help)"},
        {{"stray\nline"}, "unexpected argument \"stray\\x0Aline\""},
        {{"--frames", "1\r2"}, "--frames: \"1\\x0D2\""},
        {{"--size", "\xFF\xFE"}, "--size: \"\\xFF\\xFE\""},
        {{"--" + huge}, "unknown option --zzzz"},
        {{huge}, "unexpected argument \"zzzz"},
        {{"--dt", huge}, "--dt: \"zzzz"},
        {{"--headless=" + huge}, "--headless takes no value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        RunOptions o;
        std::string error;
        EXPECT_FALSE(parseCommandLine(c.args, o, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error.substr(0, 300);
        EXPECT_LT(error.size(), 250u) << error.substr(0, 300);
        EXPECT_EQ(error.find_first_of("\n\r\x1B"), std::string::npos) << error.substr(0, 300);
    }
}

TEST(ScriptParse, TypeTakesTheTextAndNothingElse) {
    AutomationScript s;
    std::string error;
    // Empty text is valid for a type step, although a click refuses an empty name.
    ASSERT_TRUE(parseScript(R"([{"type": "Ada Lovelace"}, {"type": ""}])", s, error)) << error;
    EXPECT_EQ(s.steps[0].action, ScriptStep::Action::Type);
    EXPECT_EQ(s.steps[0].target, "Ada Lovelace");
    EXPECT_EQ(s.steps[0].describe(), "type \"Ada Lovelace\"");
    EXPECT_EQ(s.steps[1].target, "");
    // A number, a list and an extra "frames" are refused; a type step has no length to set because
    // it lasts one frame.
    for (const char* bad : {R"([{"type": 3}])", R"([{"type": ["A"]}])", R"([{"type": "A", "frames": 2}])"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseScript(bad, s, error));
        EXPECT_NE(error.find("step 1"), std::string::npos) << error;
    }
}

} // namespace
} // namespace zw
