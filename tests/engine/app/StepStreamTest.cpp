// Steps streamed one line at a time (`--play -`) and the `query` step that answers on stdout:
// how another program drives a run and sees what happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app/AutomationScript.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/ScriptPlayer.h"
#include "engine/app/StateDump.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInputBackend.h"
#include "engine/io/App.h"
#include "engine/physics/RigidBody.h"

namespace zw {
namespace {

using json = nlohmann::json;

// Each row is read with next() until it returns something other than Step; the row then checks how
// many steps came first, which ending was reached and how the error begins.
TEST(StepStream, ReadsOneStepPerLineAndSaysWhichLineIsBad) {
    struct Case {
        const char* what;
        const char* text;
        std::size_t steps;   // read before the stream ends or goes bad
        const char* error;   // nullptr: the stream ends cleanly
    };
    const std::vector<Case> cases = {
        {"steps and blank lines", "{\"wait\": 2}\n\n   \n{\"hold\": \"Up\"}\n\"end\"\n", 3, nullptr},
        {"last line without a newline", "{\"wait\": 2}\n{\"query\": {}}", 2, nullptr},
        {"nothing at all", "", 0, nullptr},
        {"bad JSON", "{\"wait\": 2}\n{wait: 2}\n{\"wait\": 3}\n", 1, "stdin: line 2: not valid JSON: "},
        {"a line that is two steps", "{\"wait\": 1} {\"wait\": 2}\n", 0, "stdin: line 1: not valid JSON: "},
        {"a known key misspelt", "\n{\"wait\": 2, \"frame\": 3}\n", 0,
         "stdin: line 2: \"frame\" is not something a wait step takes"},
        {"a query with an unknown field", "{\"query\": {\"tag\": [\"Car\"]}}\n", 0,
         "stdin: line 1: a query takes \"names\", \"tags\", \"components\" and \"statics\", not \"tag\""},
        {"a query with a name that is not text", "{\"query\": {\"names\": [\"Car\", 3]}}\n", 0,
         "stdin: line 1: query \"names\" must hold non-empty names"},
        {"a query that is not an object", "{\"query\": true}\n", 0, "stdin: line 1: \"query\" needs an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream in(c.text);
        StepStream stream(in);
        ScriptStep step;
        std::string error;
        std::size_t read = 0;
        // Declared outside the loop because the value that ends it, Bad or End, is what the checks
        // below look at.
        StepStream::Next n;
        while ((n = stream.next(step, error)) == StepStream::Next::Step) ++read;
        EXPECT_EQ(read, c.steps);
        if (c.error) {
            EXPECT_EQ(n, StepStream::Next::Bad);
            // rfind with position 0 can match only at the very start, so this asks whether the
            // error begins with c.error. The JSON rows stop at the colon and leave the parser's
            // own wording open.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        } else {
            EXPECT_EQ(n, StepStream::Next::End) << error;
        }
    }
}

// Bytes without end, as `< /dev/zero` gives: never a newline.
class Endless final : public std::streambuf {
protected:
    // The stream calls this whenever the buffer is used up. It refills all 4096 bytes and never
    // returns end of file, so a reader gets out only by its own limit. to_int_type keeps the
    // character from being mistaken for the end-of-file value.
    int_type underflow() override {
        std::fill(std::begin(chunk_), std::end(chunk_), fill_);
        setg(chunk_, chunk_, chunk_ + sizeof chunk_);
        return traits_type::to_int_type(fill_);
    }

private:
    char chunk_[4096];
    char fill_ = '\0';
};

// An endless or overlong line is refused once it passes the cap, instead of being read into
// memory for ever; a line just under the cap is still read (and refused as JSON).
TEST(StepStream, ALineLongerThanTheCapIsOneClearError) {
    Endless endless;
    std::istream zeros(&endless);
    StepStream s(zeros);
    ScriptStep step;
    std::string error;
    EXPECT_EQ(s.next(step, error), StepStream::Next::Bad);
    // The number is written out in the expected text, so a change to kMaxStepLineBytes must be
    // made here as well.
    EXPECT_EQ(error, "stdin: line 1: longer than 1048576 bytes; a step is one short line of JSON");

    std::istringstream two("{\"wait\": 1}\n" + std::string(kMaxStepLineBytes + 1, ' ') + "\n");
    StepStream s2(two);
    EXPECT_EQ(s2.next(step, error), StepStream::Next::Step);
    EXPECT_EQ(s2.next(step, error), StepStream::Next::Bad);
    EXPECT_NE(error.find("stdin: line 2: longer than"), std::string::npos) << error;

    // The spaces and the "1" make exactly kMaxStepLineBytes bytes before the newline, which the
    // length check lets through. The 1 is valid JSON but no object, so the error has to come from
    // the step check.
    std::istringstream atCap(std::string(kMaxStepLineBytes - 1, ' ') + "1\n");
    StepStream s3(atCap);
    EXPECT_EQ(s3.next(step, error), StepStream::Next::Bad);
    // Only the first 200 characters are printed on failure, in case the message carries the
    // megabyte-long line.
    EXPECT_NE(error.find("stdin: line 1: a step must be an object"), std::string::npos) << error.substr(0, 200);
}

TEST(StepStream, QueryStepTakesNamesTagsAndStatics) {
    std::istringstream in(R"({"query": {"names": ["Car"], "tags": ["Zombie", "Box"], "components": ["Gauge"], "statics": ["PlayerInfo"]}}
{"query": {"statics": true}}
{"query": {}}
)");
    StepStream stream(in);
    ScriptStep s;
    std::string error;
    ASSERT_EQ(stream.next(s, error), StepStream::Next::Step) << error;
    EXPECT_EQ(s.action, ScriptStep::Action::Query);
    EXPECT_EQ(s.query.names, std::vector<std::string>{"Car"});
    EXPECT_EQ(s.query.tags, (std::vector<std::string>{"Zombie", "Box"}));
    EXPECT_EQ(s.query.components, std::vector<std::string>{"Gauge"});
    EXPECT_EQ(s.query.statics, std::vector<std::string>{"PlayerInfo"});
    EXPECT_FALSE(s.query.allStatics);
    // The description repeats "tag" before each tag and says only that statics are wanted, without
    // naming them; the component types are not mentioned.
    EXPECT_EQ(s.describe(), "query Car tag Zombie tag Box with statics");
    ASSERT_EQ(stream.next(s, error), StepStream::Next::Step) << error;
    EXPECT_TRUE(s.query.allStatics);
    ASSERT_EQ(stream.next(s, error), StepStream::Next::Step) << error;
    // The same ScriptStep is passed to all three calls, so this also shows that next() leaves
    // nothing behind from the earlier lines, neither the names of the first nor the allStatics of
    // the second.
    EXPECT_TRUE(s.query.names.empty() && s.query.tags.empty() && !s.query.allStatics);
}

// POINTS is shared by the whole test program. The tests here expect it to be 0, so one that
// changes it must put it back.
struct Score {
    static inline std::int32_t POINTS = 0;
    static void reflect(Reflect& r) { r.field("POINTS", POINTS); }
};
// A second group of statics, so that a query naming only Score can be seen to leave a registered
// one out.
struct Other {
    static inline std::int32_t X = 5;
    static void reflect(Reflect& r) { r.field("X", X); }
};

TEST(StateQuery, ObjectsAskedForOnceEachNamesFirstAndOnlyTheStaticsAsked) {
    World world;
    world.switchScene("Level", 4, {});
    SceneObject& car = world.create("Car");
    car.setTag("Player");
    car.transform().setPosition({1, 2, 3});
    car.add<RigidBody>().setVelocity({0, 0, 12.5f});
    SceneObject& a = world.create("A");
    a.setTag("Target");
    a.transform().setPosition({0, 0, 40});
    a.transform().setEulerAngles({0, 90, 0});
    world.create("B").setTag("Target");
    world.create("Hidden").setTag("Target");
    world.find("Hidden")->setActive(false);

    TypeRegistry registry;
    registry.addStatics("Score", &Score::reflect);
    registry.addStatics("Other", &Other::reflect);
    StateQuery q;
    // Names are answered in the order asked, not in creation order, and "Nobody" is passed over.
    // The tags then add what is not yet listed: Target matches A again and B, but not the inactive
    // Hidden, and Player matches Car again. That leaves A, Car, B.
    q.names = {"A", "Nobody", "Car"};
    q.tags = {"Target", "Player"};
    q.statics = {"Score", "Missing"};
    const json j = queryState(world, registry, q);

    EXPECT_EQ(j["scene"], "Level");
    // No frame has been run on this world, so the count is still 0.
    EXPECT_EQ(j["frame"], 0);
    std::vector<std::string> names;
    for (const json& o : j["objects"]) names.push_back(o["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "Car", "B"})) << "no inactive, unknown or repeated objects";
    const json& first = j["objects"][0];
    EXPECT_EQ(first["tag"], "Target");
    EXPECT_EQ(first["position"], json::parse("[0, 0, 40]"));
    // Rotation is given as Euler angles in degrees, y at index 1. It is compared with a tolerance,
    // while the positions and velocity use numbers a float holds exactly.
    EXPECT_NEAR(first["rotation"][1].get<double>(), 90, 1e-3);
    EXPECT_FALSE(first.contains("velocity")) << "no rigid body, no velocity";
    EXPECT_EQ(j["objects"][1]["position"], json::parse("[1, 2, 3]"));
    EXPECT_EQ(j["objects"][1]["velocity"], json::parse("[0, 0, 12.5]"));
    // Comparing the whole object also shows that "Missing", which was never registered, adds no
    // entry and that Other stays out.
    EXPECT_EQ(j["statics"], json::parse(R"({"Score": {"POINTS": 0}})"));

    EXPECT_FALSE(j["objects"][0].contains("components")) << "components only when asked";
    EXPECT_FALSE(queryState(world, registry, StateQuery{}).contains("statics")) << "statics only when asked";
    StateQuery all;
    all.allStatics = true;
    EXPECT_EQ(queryState(world, registry, all)["statics"].size(), 2u);
}

// The test changes level and leaves label alone, so the answer has to show one value set at run
// time and one default.
class Gauge : public Component {
    ZW_COMPONENT(Gauge)
public:
    float level = 0.25f;
    std::string label = "fuel";
    void reflect(Reflect& r) override {
        r.field("level", level);
        r.field("label", label);
    }
};

TEST(StateQuery, ComponentFieldsOfTheTypesAskedFor) {
    World world;
    SceneObject& car = world.create("Car");
    car.add<Gauge>().level = 0.5f;
    car.add<RigidBody>();
    world.create("Bare");
    TypeRegistry registry;
    StateQuery q;
    q.names = {"Car", "Bare"};
    // RigidBody is on the car but not asked for, and "Nothing" matches no component; neither may
    // appear. The registry passed in stays empty, so components are found on the objects without
    // being added to it.
    q.components = {"Gauge", "Nothing"};
    const json j = queryState(world, registry, q);
    EXPECT_EQ(j["objects"][0]["components"], json::parse(R"({"Gauge": {"level": 0.5, "label": "fuel"}})"));
    // Bare has no Gauge, yet it gets an empty "components" object. The key is missing only when
    // the query names no component types.
    EXPECT_EQ(j["objects"][1]["components"], json::object());
}

// Moves its object one unit along z per frame, so a query's answer shows which frame it saw.
class Walker : public Component {
    ZW_COMPONENT(Walker)
public:
    // Starting from the origin, z equals the number of frames run and x the number of frames in
    // which Right was held. The world must have an Input system, which StreamHarness adds.
    void onUpdate() override {
        Vec3 p = object().transform().position();
        p.z += 1;
        if (Input::of(world()).held(Key::Right)) p.x += 1;
        object().transform().setPosition(p);
    }
};

// Holds all that a streamed run needs. player is declared last and so is destroyed first, before
// the world that owns the input backend and before the registry and answers it was given.
struct StreamHarness {
    World world;
    ScriptedInputBackend* input = nullptr;
    TypeRegistry registry;
    std::ostringstream answers;
    std::unique_ptr<ScriptPlayer> player;

    StreamHarness() {
        App::clearQuit();
        auto b = std::make_unique<ScriptedInputBackend>();
        // The raw pointer is taken before the backend moves into the world's Input system, and is
        // good for as long as the world lives.
        input = b.get();
        world.addSystem<Input>(std::move(b));
        world.create("Walker").add<Walker>();
        registry.addStatics("Score", &Score::reflect);
    }
    // The script is parsed first and the lines are streamed after it. The stream is local, so once
    // play() returns the player may be asked for its status and failure but must not be run again.
    RunResult play(const std::string& lines, const char* script = "[]") {
        AutomationScript s;
        std::string error;
        EXPECT_TRUE(parseScript(script, s, error)) << error;
        std::istringstream in(lines);
        StepStream stream(in);
        player = std::make_unique<ScriptPlayer>(std::move(s), *input, UiLocator{}, Screenshotter{});
        player->setStepStream(&stream);
        player->setQueryOutput(answers, registry);
        // 1000 frames is only an upper limit; the runs here end sooner, when the player finishes
        // or fails.
        return HeadlessRunner().run(world, player.get(), {1000, 1.0f / 60.0f});
    }
    // Each answer must be one whole JSON document on one line, as parse throws on anything else.
    // Answers pile up if play() is called twice on one harness.
    std::vector<json> lines() const {
        std::vector<json> out;
        std::istringstream in(answers.str());
        for (std::string l; std::getline(in, l);) out.push_back(json::parse(l));
        return out;
    }
};

TEST(StepStream, StreamedStepsPlayAfterTheScriptAndQueriesSeeTheFramesBefore) {
    StreamHarness h;
    const RunResult r = h.play(R"({"query": {"names": ["Walker"]}}
{"hold": "Right"}
{"wait": 2}
{"query": {"names": ["Walker"], "statics": ["Score"]}}
{"release": "Right"}
{"wait": 1}
{"query": {"names": ["Walker"]}}
)",
                               R"([{"wait": 3}])");
    EXPECT_EQ(h.player->status(), ScriptPlayer::Status::Finished) << h.player->failure();
    // Only the waits take frames: 3 from the script, then 2 and 1 from the stream. The query, hold
    // and release steps take none.
    EXPECT_EQ(r.frames, 6) << "the stream's end ends a headless run";
    const std::vector<json> got = h.lines();
    ASSERT_EQ(got.size(), 3u) << h.answers.str();
    const std::vector<std::pair<int, std::string>> expected = {
        {3, "[0, 0, 3]"},  // after the script's own three frames
        {5, "[2, 0, 5]"},  // two frames with Right held
        {6, "[2, 0, 6]"},  // released
    };
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i]["frame"], expected[i].first);
        EXPECT_EQ(got[i]["objects"][0]["position"], json::parse(expected[i].second));
    }
    EXPECT_EQ(got[1]["statics"]["Score"]["POINTS"], 0);
    EXPECT_FALSE(got[0].contains("statics"));
}

TEST(StepStream, ABadLineStopsTheRunAsBadInputAfterTheStepsBeforeIt) {
    StreamHarness h;
    const RunResult r = h.play("{\"wait\": 4}\n{\"query\": {}}\n{\"hold\": \"Rigth\"}\n{\"wait\": 100}\n");
    EXPECT_EQ(h.player->status(), ScriptPlayer::Status::Failed);
    EXPECT_TRUE(h.player->failedOnInput());
    EXPECT_EQ(h.player->failure(), "stdin: line 3: unknown key \"Rigth\"");
    // The four frames of the first wait are all that run; the wait of 100 after the bad line is
    // never reached.
    EXPECT_EQ(r.frames, 4);
    EXPECT_EQ(h.lines().size(), 1u) << "the query before the bad line was answered";

    StreamHarness gaveUp;
    gaveUp.play("{\"wait\": 1}\n{\"waitScene\": \"Menu\", \"within\": 2}\n");
    EXPECT_FALSE(gaveUp.player->failedOnInput()) << "a step that gives up is a failed run, not bad input";
    // Steps are counted from 1 here. The scene name is empty because the harness never switches to
    // a scene.
    EXPECT_EQ(gaveUp.player->failure(), "step 2 (waitScene \"Menu\" within 2 frames): still in \"\" after 2 frames");
}

TEST(StepStream, AnEmptyStreamWithAnEmptyScriptRunsNoFrame) {
    StreamHarness h;
    const RunResult r = h.play("");
    EXPECT_EQ(h.player->status(), ScriptPlayer::Status::Finished);
    // The end of the stream is noticed before a first frame is stepped, so even one frame here
    // would be wrong.
    EXPECT_EQ(r.frames, 0);
}

} // namespace
} // namespace zw
