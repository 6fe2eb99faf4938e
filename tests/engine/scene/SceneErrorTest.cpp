/*
 * Feeds broken, oversized and borderline scene files to SceneManager::loadNow, then checks the
 * error text and what the World still holds. A test writes its JSON into a temporary assets
 * folder, puts a SceneManager on that folder in a fresh World and loads by scene name. Small
 * faults are rows of a table that share one test body, while the limit tests generate text that
 * lands just inside or well past a depth, length or object cap. Component types go into a registry
 * outside the World, so they must be registered before a scene that names them is loaded.
 */
#include <gtest/gtest.h>

#include "SceneProbe.h"
#include "TempAssets.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneDesc.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"

using namespace zw;

namespace {

// A throw-away assets folder holding a good scene, a good template and one that holds itself.
class AssetFolder : public zwtest::TempAssets {
public:
    // Templates are referred to by bare name, so "loop" inside loop.json leads back to
    // templates/loop.json itself. Tests add their own files after this, before the first load that
    // reads them.
    AssetFolder() {
        write("scenes/Base.json", R"({"objects": [{"name": "Base", "components": [{"type": "SceneProbe"}]}]})");
        write("templates/box.json", R"({"objects": [{"name": "Box", "components": [{"type": "SceneProbe"}]}]})");
        write("templates/loop.json", R"({"objects": [{"name": "Loop", "children": [{"template": "loop"}]}]})");
        write("templates/two.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
        // 1e999 is past the largest double, about 1.8e308, so this file already fails while its
        // text is parsed, before any scale is looked at.
        write("templates/huge.json", R"({"objects": [{"name": "Huge", "scale": [1e999, 1, 1]}]})");
        write("templates/broken.json", R"({"objects": [{"name": "Broken", "components": [{"type": "SceneProbe", "count": "x"}]}]})");
    }
};

struct BadCase {
    const char* label;
    const char* text;              // the scene file
    // Each piece is searched for on its own, in no set order, so a row can leave out details such
    // as the exact column.
    std::vector<const char*> says; // pieces the message must hold
};

// Each row becomes one test, with its text saved as scenes/Bad.json, and may use the templates of
// AssetFolder. The number rows fail at different stages: 1e999 does not fit a double and stops the
// parser; 1e39 parses but is past the float maximum of about 3.4e38; 1000001 fits a float but is
// beyond the ±1000000 range. Layer 4294967301 is 2^32 + 5, which would pass as layer 5 if it were
// cut to 32 bits before the range check.
const BadCase kBadCases[] = {
    {"not json", R"({"objects": [)", {"scenes/Bad.json", "parse"}},
    {"number no double holds", "{\"objects\": [{\"name\": \"Car\",\n \"position\": [1e999, 0, 0]}]}",
     {"scenes/Bad.json: line 2, column ", "number overflow", "'1e999'"}},
    {"template with a number no double holds", R"({"objects": [{"template": "huge", "name": "H"}]})",
     {"scenes/Bad.json", "H", "templates/huge.json: line 1", "'1e999'"}},
    {"unknown key beside objects", R"({"objects": [], "_generatd": "by hand"})", {"scenes/Bad.json", "unknown key '_generatd'"}},
    {"no objects list", R"({"things": []})", {"scenes/Bad.json", "\"objects\""}},
    {"object not an object", R"({"objects": [3]})", {"scenes/Bad.json", "[0]", "expected an object"}},
    {"unknown object key", R"({"objects": [{"name": "Car", "postion": [0, 0, 0]}]})", {"Car", "unknown key 'postion'"}},
    {"bad position", R"({"objects": [{"name": "Car", "position": [0, 0]}]})", {"Car", "position"}},
    {"bad layer", R"({"objects": [{"name": "Car", "layer": 32}]})", {"Car", "layer"}},
    {"layer past 32 bits", R"({"objects": [{"name": "Car", "layer": 4294967301}]})", {"Car", "layer: expected a layer name or a whole number 0-31"}},
    {"unknown component", R"({"objects": [{"name": "Car", "components": [{"type": "Engine"}]}]})",
     {"Car", "unknown component type 'Engine'"}},
    // What a message quotes is shown, not obeyed: an escape sequence, a newline.
    {"control characters in quoted input", R"({"objects": [{"name": "C\u001b[2Jar\n", "components": [{"type": "\u001b[31mEngine\n"}]}]})",
     {"scenes/Bad.json: C\\x1B[2Jar\\x0A: unknown component type '\\x1B[31mEngine\\x0A'"}},
    {"component without type", R"({"objects": [{"name": "Car", "components": [{"count": 1}]}]})", {"Car", "\"type\""}},
    {"unknown field", R"({"objects": [{"name": "Car", "components": [{"type": "SceneProbe", "cuont": 1}]}]})",
     {"Car", "SceneProbe.cuont", "no such field"}},
    {"wrong field type", R"({"objects": [{"name": "Car", "children": [{"name": "Wheel",
        "components": [{"type": "SceneProbe", "count": "seven"}]}]}]})",
     {"Car/Wheel", "SceneProbe.count", "whole number"}},
    {"fraction for an int", R"({"objects": [{"name": "Car", "components": [{"type": "SceneProbe", "count": 1.5}]}]})",
     {"SceneProbe.count"}},
    {"bad nested field", R"({"objects": [{"name": "Car", "components": [{"type": "SceneProbe", "limits": {"lo": 1}}]}]})",
     {"SceneProbe.limits.lo", "no such field"}},
    {"bad list element", R"({"objects": [{"name": "Car", "components": [{"type": "SceneProbe", "counts": [1, "2"]}]}]})",
     {"SceneProbe.counts[1]"}},
    {"unknown enum name", R"({"objects": [{"name": "Car", "components": [{"type": "SceneProbe", "mode": "fast"}]}]})",
     {"Car: SceneProbe.mode: unknown name 'fast'; expected one of Off, Slow, Fast"}},
    {"enum number with no name", R"({"objects": [{"name": "Car", "components": [{"type": "SceneProbe", "mode": 3}]}]})",
     {"SceneProbe.mode: expected one of Off, Slow, Fast (or its number), found 3"}},
    {"enum of the wrong kind", R"({"objects": [{"name": "Car", "components": [{"type": "SceneProbe", "mode": [1]}]}]})",
     {"SceneProbe.mode: expected one of Off, Slow, Fast (or its number), found [1]"}},
    {"number beyond a float", R"({"objects": [{"name": "Car", "components": [{"type": "SceneProbe", "speed": 1e39}]}]})",
     {"Car: SceneProbe.speed: expected a number, found 1e+39 (beyond a float)"}},
    {"position beyond a float", R"({"objects": [{"name": "Car", "position": [0, -1e39, 0]}]})", {"Car: position"}},
    // Past a million: no track is that long, and the physics' static tree breaks on such values.
    {"position out of range", R"({"objects": [{"name": "Car", "children": [{"name": "Far", "position": [0, 0, 1000001]}]}]})",
     {"scenes/Bad.json: Car/Far: position: [0, 0, 1000001] is out of range (each value within ±1000000)"}},
    {"scale out of range", R"({"objects": [{"template": "box", "name": "B", "scale": [1e30, 1, 1]}]})",
     {"scenes/Bad.json: B: scale: [1e+30, 1, 1] is out of range"}},
    {"negative scale out of range", R"({"objects": [{"name": "Car", "scale": [1, -2e6, 1]}]})", {"Car: scale: ", "out of range"}},
    {"bad colour", R"({"objects": [{"name": "Car", "components": [{"type": "SceneProbe", "tint": "#12"}]}]})",
     {"SceneProbe.tint"}},
    {"missing id", R"({"objects": [{"name": "Car", "components": [{"type": "SceneProbe", "start": "@nowhere"}]}]})",
     {"Car", "SceneProbe.start", "no object with id 'nowhere'"}},
    {"missing child", R"({"objects": [{"id": "car", "name": "Car",
        "components": [{"type": "SceneProbe", "hud": "@car/Wheel"}]}]})",
     {"SceneProbe.hud", "'@car' has no child 'Wheel'"}},
    {"wrong component type", R"({"objects": [{"id": "car", "name": "Car",
        "components": [{"type": "OtherProbe", "self": "@plain"}]}, {"id": "plain", "name": "Plain"}]})",
     {"Car", "OtherProbe.self", "has no OtherProbe"}},
    {"duplicate id", R"({"objects": [{"id": "a", "name": "One"}, {"id": "a", "name": "Two"}]})",
     {"Two", "'a' is used twice"}},
    {"missing template", R"({"objects": [{"template": "nothing", "name": "Ghost"}]})",
     {"Ghost", "templates/nothing.json"}},
    {"template path leaving the folder", R"({"objects": [{"template": "../scenes/Base", "name": "Sneak"}]})",
     {"Sneak", "not a template path"}},
    {"template holding itself", R"({"objects": [{"template": "loop", "name": "L"}]})", {"contains itself"}},
    {"template with two roots", R"({"objects": [{"template": "two", "name": "T"}]})", {"exactly one root"}},
    {"broken template", R"({"objects": [{"template": "broken", "name": "T"}]})",
     {"scenes/Bad.json", "T", "templates/broken.json", "SceneProbe.count"}},
    {"set without template", R"({"objects": [{"name": "Car", "set": {"SceneProbe.count": 1}}]})", {"Car", "only for template"}},
    {"set on a missing component", R"({"objects": [{"template": "box", "name": "B", "set": {"OtherProbe.self": null}}]})",
     {"B", "no 'OtherProbe' component"}},
    {"set of a missing field", R"({"objects": [{"template": "box", "name": "B", "set": {"SceneProbe.nope": 1}}]})",
     {"B", "SceneProbe.nope"}},
    {"set key without a dot", R"({"objects": [{"template": "box", "name": "B", "set": {"count": 1}}]})",
     {"B", "\"Type.field\""}},
    {"bad template field", R"({"objects": [{"name": "Car", "components": [{"type": "SceneProbe", "spawnable": "nothing"}]}]})",
     {"SceneProbe.spawnable", "templates/nothing.json"}},
};

// Holds no state; it only ties the test body to the table, so rows cannot affect one another
// through the fixture.
class SceneErrors : public ::testing::TestWithParam<BadCase> {};

} // namespace

TEST_P(SceneErrors, NameTheFaultAndKeepTheOldScene) {
    zwtest::registerSceneProbes();
    AssetFolder assets;
    assets.write("scenes/Bad.json", GetParam().text);
    World w;
    SceneManager& scenes = w.addSystem<SceneManager>(assets.dir());
    std::string err;
    // A good scene goes in first, so that the failed load has something it could damage.
    ASSERT_TRUE(scenes.loadNow(w, "Base", &err)) << err;
    Ref<SceneObject> base = w.find("Base");
    // Taken after Base is loaded, so any later growth comes from the bad load alone.
    const std::size_t before = w.objectCount();

    EXPECT_FALSE(scenes.loadNow(w, "Bad", &err));
    for (const char* piece : GetParam().says) EXPECT_NE(err.find(piece), std::string::npos) << "'" << piece << "' missing from: " << err;
    // Searching backwards from position 0 can match only at position 0, which makes this a test
    // for a prefix.
    EXPECT_EQ(err.rfind("scenes/Bad.json", 0), 0u) << "the message starts with the file: " << err;
    EXPECT_EQ(scenes.activeName(), "Base");
    EXPECT_TRUE(base);
    EXPECT_TRUE(base->activeInHierarchy());
    // Nothing of the bad file is left over (templates that did load may stay as originals).
    for (SceneObject* r : w.roots()) EXPECT_EQ(r->scene(), &w.activeScene()) << r->name();
    // Template originals count towards objectCount but do not appear among the roots. Base must
    // therefore be the only root, while the object count may have grown.
    EXPECT_EQ(w.roots().size(), 1u);
    EXPECT_GE(w.objectCount(), before);
    waitForDisposals();
}

// GoogleTest wants unique test names made of letters, digits and underscores, so "bad layer"
// becomes bad_layer. Two labels that differ only in punctuation would collide. The cast is needed
// because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Table, SceneErrors, ::testing::ValuesIn(kBadCases), [](const auto& info) {
    std::string n = info.param.label;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

namespace {

// `levels` objects named C0, C1, ... each the only child of the one before.
std::string childChain(int levels) {
    // The opening text grows at its end and the closing text at its front, so brackets close
    // innermost first. For two levels, close goes from "]}" to "}]}", and the object built is
    // {"name": "C0", "children": [{"name": "C1"}]}. The loop uses no recursion, so thousands of
    // levels cost no stack here.
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += "{\"name\": \"C" + std::to_string(i) + "\"" + (i + 1 < levels ? ", \"children\": [" : "");
        close = (i + 1 < levels ? "]}" : "}") + close;
    }
    return R"({"objects": [)" + open + close + "]}";
}

// Two levels give [[]]: the innermost list is empty, and the nesting depth equals the argument.
std::string nestedList(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// The argument is pasted in as raw JSON, without quotes, so it can be a value of any kind,
// including one that does not fit the field.
std::string probeWithCount(const std::string& countJson) {
    return R"({"objects": [{"name": "Car", "components": [{"type": "SceneProbe", "count": )" + countJson + "}]}]}";
}

} // namespace

// "layer" takes a name the World knows (the physics fills in the names) or a number; an unknown
// name, or a name in a world whose layers have none, names the file, the object and the choices.
TEST(SceneLayers, NamesAndNumbersBothSetTheLayer) {
    zwtest::registerSceneProbes();
    AssetFolder assets;
    assets.write("templates/rock.json", R"({"objects": [{"name": "Rock", "layer": "debris"}]})");
    assets.write("scenes/Named.json", R"({"objects": [{"name": "Track", "layer": "track", "children": [
        {"name": "Wall", "layer": 3}, {"template": "rock"}, {"template": "rock", "name": "Kerb", "layer": "track"}]}]})");
    assets.write("scenes/Typo.json", R"({"objects": [{"name": "Track", "children": [{"name": "Wall", "layer": "trak"}]}]})");
    // Returns the layer number, or fills in the error and returns nothing. The loader puts the
    // file, object path and "layer: " in front of that error, as the Typo check below shows in
    // full.
    const auto names = [](std::string_view name, std::string* error) -> std::optional<int> {
        if (name == "track") return 8;
        if (name == "debris") return 10;
        *error = "unknown layer \"" + std::string(name) + "\" (the layers are track 8, debris 10)";
        return std::nullopt;
    };

    World w;
    // Has to be in place before the load, because layer names are turned into numbers while the
    // scene is being built.
    w.setLayerLookup(names);
    SceneManager& scenes = w.addSystem<SceneManager>(assets.dir());
    std::string err;
    ASSERT_TRUE(scenes.loadNow(w, "Named", &err)) << err;
    SceneObject* track = w.find("Track");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->layer(), 8);
    EXPECT_EQ(track->findChild("Wall")->layer(), 3);
    // The scene entry gives no name of its own, so the instance goes by the name of the template's
    // root.
    EXPECT_EQ(track->findChild("Rock")->layer(), 10) << "a name in a template";
    EXPECT_EQ(track->findChild("Kerb")->layer(), 8) << "the instance's own layer wins over the template's";

    EXPECT_FALSE(scenes.loadNow(w, "Typo", &err));
    EXPECT_EQ(err, "scenes/Typo.json: Track/Wall: layer: unknown layer \"trak\" (the layers are track 8, debris 10)");
    EXPECT_EQ(scenes.activeName(), "Named");

    World bare; // no physics: no names to find
    SceneManager& bareScenes = bare.addSystem<SceneManager>(assets.dir());
    EXPECT_FALSE(bareScenes.loadNow(bare, "Named", &err));
    EXPECT_NE(err.find("scenes/Named.json: Track: layer: unknown layer \"track\" (no layer has a name"), std::string::npos)
        << err;
    waitForDisposals();
}

// Depth a file can reach: each is refused with one short line before anything recurses that far.
TEST(SceneLimits, DeepNestingIsOneShortError) {
    zwtest::registerSceneProbes();
    // Owns its strings, unlike BadCase, because the texts are generated at run time and not
    // literals.
    struct Case {
        const char* label;
        std::string text;
        std::vector<std::string> says;
    };
    // The rows reach different checks. Every child level adds an object and a list, so 66 objects
    // nest 2 + 66 + 65 = 133 brackets deep: within the document limit of 256, but C65 would be the
    // 65th level below the root, so C64's children are refused. The 3000 chain passes 256 while
    // still being parsed. A list 200 deep sits inside 5 outer brackets, 205 in all, so it parses
    // and is refused only as a wrong value for count.
    const std::vector<Case> cases = {
        {"children thousands deep", childChain(3000), {"scenes/Deep.json: line 1, column ", "nested deeper than 256 levels"}},
        {"children past the child limit", childChain(66),
         {"scenes/Deep.json: C0/C1/\u2026/C62/C63/C64: children: nested more than 64 levels deep"}},
        {"a field value 100000 deep", probeWithCount(nestedList(100000)), {"scenes/Deep.json: line 1", "nested deeper than 256"}},
        {"a field value deep but within the document limit", probeWithCount(nestedList(200)),
         {"SceneProbe.count: expected a whole number, found [[[["}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AssetFolder assets;
        assets.write("scenes/Deep.json", c.text);
        World w;
        SceneManager& scenes = w.addSystem<SceneManager>(assets.dir());
        std::string err;
        EXPECT_FALSE(scenes.loadNow(w, "Deep", &err));
        // The printed text is cut because a message that wrongly quoted its input could be 100000
        // characters long.
        for (const std::string& piece : c.says) EXPECT_NE(err.find(piece), std::string::npos) << err.substr(0, 300);
        EXPECT_LT(err.size(), 200u) << err.substr(0, 300);
        // The World had no scene before and these files use no templates, so not even a template
        // original may remain.
        EXPECT_EQ(w.objectCount(), 0u);
    }
    waitForDisposals();
}

// The accepted side of the same limits: one child level fewer than the refused chain of 66, and
// exactly 16 templates inside one another.
TEST(SceneLimits, DepthsWithinTheLimitsLoad) {
    zwtest::registerSceneProbes();
    AssetFolder assets;
    assets.write("scenes/Deep.json", childChain(65)); // a root and 64 levels below it
    // A chain of templates, each holding the next, 16 deep.
    for (int i = 0; i < 16; ++i) {
        // The last file, t15, gets no children and ends the chain. It is rewritten further down to
        // hold t16, which makes 17.
        const std::string inner = i + 1 < 16 ? R"(, "children": [{"template": "t)" + std::to_string(i + 1) + R"("}])" : "";
        assets.write("templates/t" + std::to_string(i) + ".json", R"({"objects": [{"name": "T)" + std::to_string(i) + "\"" + inner + "}]}");
    }
    assets.write("scenes/Chain.json", R"({"objects": [{"template": "t0"}]})");
    World w;
    SceneManager& scenes = w.addSystem<SceneManager>(assets.dir());
    std::string err;
    ASSERT_TRUE(scenes.loadNow(w, "Deep", &err)) << err;
    const SceneObject* o = w.find("C0");
    int levels = 0;
    // Goes down one only child at a time and stops at C64, which has none, after 64 steps. If the
    // root were missing, the count would stay 0 and the check would fail without touching a null
    // pointer.
    while (o && o->transform().childCount() == 1) {
        o = &o->transform().child(0).object();
        ++levels;
    }
    EXPECT_EQ(levels, 64);
    ASSERT_TRUE(scenes.loadNow(w, "Chain", &err)) << err;

    // One more template level is refused, naming the path down to it.
    assets.write("templates/t15.json", R"({"objects": [{"name": "T15", "children": [{"template": "t16"}]}]})");
    assets.write("templates/t16.json", R"({"objects": [{"name": "T16"}]})");
    // A new World starts without template originals, so it reads the rewritten t15; the first
    // World has already loaded the old one.
    World w2;
    SceneManager& scenes2 = w2.addSystem<SceneManager>(assets.dir());
    EXPECT_FALSE(scenes2.loadNow(w2, "Chain", &err));
    EXPECT_NE(err.find("templates nested more than 16 deep"), std::string::npos) << err.substr(0, 300);
    waitForDisposals();
}

// A bad file can hold any amount of text; a message quotes the start of it.
TEST(SceneLimits, LongInputIsCutInMessages) {
    zwtest::registerSceneProbes();
    const std::string k(100000, 'K');
    // Takes the inside of the objects list as raw JSON, so a caller can pass several objects
    // separated by commas.
    const auto scene = [](const std::string& objects) { return R"({"objects": [)" + objects + "]}"; };
    const auto probe = [&](const std::string& fields) {
        return scene(R"({"name": "Car", "components": [{"type": "SceneProbe", )" + fields + "}]}");
    };
    // Ten levels of long names, the deepest with a bad key.
    std::string open, close;
    // Each name starts with its level number, so the ten names differ, yet each still ends in K
    // where it is cut. Written out in full, the path to the deepest object would hold more than a
    // million characters.
    for (int i = 0; i < 10; ++i) {
        open += R"({"name": ")" + std::to_string(i) + k + "\"" + (i < 9 ? R"(, "children": [)" : R"(, "oops": 1)");
        close = (i < 9 ? "]}" : "}") + close;
    }
    // Each row puts the long text in a different place, since different messages quote different
    // parts of the input. A long name is no fault in itself, so the object name row adds a bad
    // position to get a message that quotes it.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"object name", scene(R"({"name": ")" + k + R"(", "position": 1})")},
        {"object key", scene(R"({")" + k + R"(": 1})")},
        {"component type", scene(R"({"components": [{"type": ")" + k + R"("}]})")},
        {"field name", probe("\"" + k + "\": 1")},
        {"field value", probe(R"("count": ")" + k + "\"")},
        {"reference id", probe(R"("start": "@)" + k + "\"")},
        {"reference child", R"({"objects": [{"id": "car", "components": [{"type": "SceneProbe", "hud": "@car/)" + k + R"("}]}]})"},
        {"template path", scene(R"({"template": ")" + k + "\"}")},
        {"set key", scene(R"({"template": "box", "set": {")" + k + R"(": 1}})")},
        {"id used twice", scene(R"({"id": ")" + k + R"("}, {"id": ")" + k + "\"}")},
        {"long path of long names", scene(open + close)},
    };
    for (const auto& [label, text] : cases) {
        SCOPED_TRACE(label);
        AssetFolder assets;
        assets.write("scenes/Long.json", text);
        World w;
        SceneManager& scenes = w.addSystem<SceneManager>(assets.dir());
        std::string err;
        EXPECT_FALSE(scenes.loadNow(w, "Long", &err));
        EXPECT_EQ(err.rfind("scenes/Long.json: ", 0), 0u) << err.substr(0, 300);
        // Asks for both some of the input and the ellipsis right after it, so neither dropping the
        // text nor printing it whole would pass.
        EXPECT_NE(err.find("KKK\u2026"), std::string::npos) << err.substr(0, 300);
        // Looser than the 200 of the nesting test, because one message may hold several shortened
        // pieces, such as the names along a path.
        EXPECT_LT(err.size(), 800u) << err.substr(0, 300);
    }
    waitForDisposals();
}

// Templates that multiply: a convoy template of 1,000 cars of 50 objects each, placed again and
// again. The load stops at the cap, before the objects are made, and leaves nothing behind.
TEST(SceneLimits, ALoadMakesAtMostTheCapOfObjects) {
    zwtest::registerSceneProbes();
    AssetFolder assets;
    std::string car = R"({"objects": [{"name": "Car", "children": [)";
    // 49 parts and the car itself make 50 objects, so a convoy is 1 + 1000 × 50 = 50,001.
    for (int i = 0; i < 49; ++i) car += std::string(i ? ", " : "") + R"({"name": "Part"})";
    assets.write("templates/car.json", car + "]}]}");
    std::string convoy = R"({"objects": [{"name": "Convoy", "children": [)";
    for (int i = 0; i < 1000; ++i) convoy += std::string(i ? ", " : "") + R"({"template": "car"})";
    assets.write("templates/convoy.json", convoy + "]}]}");
    const auto convoys = [](int n) {
        std::string s = R"({"objects": [)";
        for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + R"({"template": "convoy", "name": "C)" + std::to_string(i) + "\"}";
        return s + "]}";
    };
    // Two convoys are 100,002 objects, and the templates' own originals 50,051 more; a third
    // would pass the cap.
    assets.write("scenes/Two.json", convoys(2));
    // After C0 and C1 the count stands at 100,002 + 50,051 = 150,053. C2 would bring it to
    // 200,054, past the cap of 200,000, which is why the message names C2 and not the last convoy.
    assets.write("scenes/Five.json", convoys(5));
    World w;
    SceneManager& scenes = w.addSystem<SceneManager>(assets.dir());
    std::string err;
    ASSERT_TRUE(scenes.loadNow(w, "Two", &err)) << err;
    EXPECT_EQ(w.roots().size(), 2u);
    World w2;
    SceneManager& scenes2 = w2.addSystem<SceneManager>(assets.dir());
    EXPECT_FALSE(scenes2.loadNow(w2, "Five", &err));
    EXPECT_EQ(err, "scenes/Five.json: C2: the load would make more than 200000 objects (templates count each object they hold)");
    // Not required to be zero, because the originals of the two templates may stay; the empty root
    // list shows that no convoy was placed.
    EXPECT_LE(w2.objectCount(), kMaxObjectsPerLoad);
    EXPECT_TRUE(w2.roots().empty());
    waitForDisposals();
}

// Here the long text comes from the caller and not from a file. No such scene exists, so nothing
// is parsed and no component types need registering.
TEST(SceneLimits, LongSceneNameIsCut) {
    AssetFolder assets;
    World w;
    SceneManager& scenes = w.addSystem<SceneManager>(assets.dir());
    std::string err;
    EXPECT_FALSE(scenes.loadNow(w, std::string(100000, 'S'), &err));
    EXPECT_NE(err.find("SSS\u2026"), std::string::npos) << err.substr(0, 300);
    EXPECT_LT(err.size(), 800u) << err.substr(0, 300);
}

namespace {

// A component with more fields than any entry used to be allowed keys: f0 … f99.
class WideProbe : public zw::Component {
    ZW_COMPONENT(WideProbe)
public:
    static constexpr int kFields = 100;
    // Starts at zero, so a field from f1 upwards that the load skipped would differ from its index
    // in the check below.
    float values[kFields] = {};
    void reflect(zw::Reflect& r) override {
        // Static, so the names are built once and the pointers handed to r.field stay valid after
        // reflect returns.
        static const std::vector<std::string> names = [] {
            std::vector<std::string> n;
            for (int i = 0; i < kFields; ++i) n.push_back("f" + std::to_string(i));
            return n;
        }();
        for (int i = 0; i < kFields; ++i) r.field(names[static_cast<std::size_t>(i)].c_str(), values[i]);
    }
};

// One WideProbe entry with f0 … f(n-1) set to their index, and `extra` keys after them.
std::string wideEntry(int n, const std::string& extra) {
    // Each field brings its own leading comma, because "type" comes first in the entry. The extra
    // text must begin with a comma for the same reason, and n must not exceed kFields or the entry
    // names a field that does not exist.
    std::string fields;
    for (int i = 0; i < n; ++i) fields += ", \"f" + std::to_string(i) + "\": " + std::to_string(i);
    return R"({"objects": [{"name": "Wide", "components": [{"type": "WideProbe")" + fields + extra + "}]}]}";
}

} // namespace

TEST(SceneLimits, AnEntryMayHoldAHundredKeys) {
    TypeRegistry::global().add<WideProbe>();
    AssetFolder assets;
    assets.write("scenes/Wide.json", wideEntry(100, ""));
    // The unknown key sits past the 64th, among good ones.
    assets.write("scenes/Typo.json", wideEntry(99, R"(, "f99x": 1)"));
    World w;
    SceneManager& scenes = w.addSystem<SceneManager>(assets.dir());
    std::string err;
    ASSERT_TRUE(scenes.loadNow(w, "Wide", &err)) << err;
    const WideProbe* p = w.find("Wide")->get<WideProbe>();
    ASSERT_NE(p, nullptr);
    // Whole numbers from 0 to 99 are exact in a float, so plain equality is enough.
    for (int i = 0; i < WideProbe::kFields; ++i) EXPECT_EQ(p->values[i], static_cast<float>(i)) << "f" << i;

    EXPECT_FALSE(scenes.loadNow(w, "Typo", &err));
    EXPECT_EQ(err, "scenes/Typo.json: Wide: WideProbe.f99x: no such field");
    waitForDisposals();
}

namespace {
// The gaps keep position and value apart: Later is the second name but has the value 7. The fixed
// underlying type means that a value without a name, such as 3, can still be held.
enum class Sparse : std::int32_t { First = 0, Later = 7, Last = 63 };
}

// Works on the name tables directly, without a World. The joined list is the same text that the
// enum rows of the error table expect after "expected one of".
TEST(SceneEnums, NamesComeFromTheDeclaration) {
    const EnumNames& mode = enumNames<zwtest::Mode>();
    EXPECT_EQ(mode.list(), "Off, Slow, Fast");
    EXPECT_EQ(mode.nameOf(2), "Fast");
    const EnumNames& sparse = enumNames<Sparse>();
    EXPECT_EQ(sparse.list(), "First, Later, Last");
    // An unknown name gives a null pointer, so this has to stop the test before the value is read
    // on the next line.
    ASSERT_NE(sparse.find("Later"), nullptr);
    EXPECT_EQ(sparse.find("Later")->value, 7);
    EXPECT_EQ(sparse.nameOf(3), "") << "a value the enumeration does not name";
    EXPECT_EQ(sparse.find("later"), nullptr) << "names match as written";
}

TEST(SceneEnums, FieldsTakeANameOrANumber) {
    zwtest::registerSceneProbes();
    // The values are raw JSON, so names carry their own quotes. 2.0 counts as the whole number 2,
    // whereas the error table shows 1.5 refused for an int field and 3 refused for this enum.
    const std::pair<const char*, zwtest::Mode> cases[] = {
        {R"("Slow")", zwtest::Mode::Slow}, {"1", zwtest::Mode::Slow}, {"2.0", zwtest::Mode::Fast}, {R"("Off")", zwtest::Mode::Off}};
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        AssetFolder assets;
        assets.write("scenes/E.json", std::string(R"({"objects": [{"name": "Car", "components": [{"type": "SceneProbe", "mode": )") +
                                          value + "}]}]}");
        World w;
        SceneManager& scenes = w.addSystem<SceneManager>(assets.dir());
        std::string err;
        ASSERT_TRUE(scenes.loadNow(w, "E", &err)) << err;
        EXPECT_EQ(w.find("Car")->get<zwtest::SceneProbe>()->mode, expected);
    }
    waitForDisposals();
}

// Only this exact key is passed over: the error table has the misspelt '_generatd' refused as
// unknown. The object has no components, so no probe types are registered.
TEST(SceneFile, TheMarkOfAGeneratedFileIsSkipped) {
    AssetFolder assets;
    assets.write("scenes/Made.json", R"({"_generated": "written by a tool", "objects": [{"name": "Made"}]})");
    World w;
    SceneManager& scenes = w.addSystem<SceneManager>(assets.dir());
    std::string err;
    ASSERT_TRUE(scenes.loadNow(w, "Made", &err)) << err;
    EXPECT_NE(w.find("Made"), nullptr);
    waitForDisposals();
}
