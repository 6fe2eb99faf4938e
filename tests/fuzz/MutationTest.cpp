// Damaged input of every kind the game reads: scene files, templates, automation scripts,
// streamed step lines, input recordings, progress files, profile files, profile names and the
// names of files in the data folder. Good files are mutated with a fixed seed — bits flipped, cut
// short, pieces deleted or repeated, numbers no double holds, nesting thousands deep, strings a
// hundred thousand long — and each case must load or be refused with one readable line. A
// crash, an abort or a hang fails the run; the sanitizer build runs this too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/AutomationScript.h"
#include "engine/app/InputRecording.h"
#include "engine/app/StateDump.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/App.h"
#include "engine/io/Files.h"
#include "engine/io/RecordBridge.h"
#include "engine/io/RecordFile.h"
#include "engine/physics/register.h"
#include "engine/render/register.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneDesc.h"
#include "engine/scene/TemplateCache.h"
#include "engine/scene/register.h"
#include "engine/sound/register.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/register.h"
#include "game/profile/MenuStart.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerInformation.h"
#include "game/profile/SaveControl.h"
#include "game/profile/SaveSystem.h"
#include "game/profile/SerializableData.h"
#include "game/register.h"
#include "tests/engine/scene/SceneProbe.h"

namespace {

// ./check runs a few hundred cases of each kind; tools/fuzz/run.sh runs many more by setting
// ZEDWAY_FUZZ_CASES (and ZEDWAY_FUZZ_SEED to move every kind's seed).
int casesPerKind() {
    static const int n = [] {
        const char* v = std::getenv("ZEDWAY_FUZZ_CASES");
        const int parsed = v ? std::atoi(v) : 0;
        return parsed > 0 ? parsed : 300;
    }();
    return n;
}
std::uint32_t seedFor(std::uint32_t base) {
    const char* v = std::getenv("ZEDWAY_FUZZ_SEED");
    return base + (v ? static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10)) * 7919u : 0u);
}
const int kCasesPerKind = casesPerKind();
// A refusal is one line a person can read; quoted input is cut well below this.
constexpr std::size_t kMaxMessage = 1000;

const std::string kAssets = ZEDWAY_ASSETS_DIR;
const std::string kFixtures = std::string(ZEDWAY_FIXTURES_DIR) + "/scene"; // files with a field of every kind

// A file to mutate and the assets folder its template references resolve in.
struct Input {
    std::string path;
    std::string assetsDir;
};

std::string readText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Mutates text (or bytes held in a string) in the ways damaged and hostile files differ from
// good ones.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    std::string mutate(const std::string& good) {
        std::string s = good;
        for (int steps = 1 + pick(3); steps > 0; --steps) {
            switch (pick(9)) {
            case 0: flipBits(s); break;
            case 1: s.resize(at(s)); break;
            case 2: erase(s); break;
            case 3: duplicate(s); break;
            case 4: hugeNumber(s); break;
            case 5: deepNesting(s); break;
            case 6: longString(s); break;
            case 7: insertToken(s); break;
            default: if (!s.empty()) s[at(s)] = static_cast<char>(rng_()); break;
            }
        }
        return s;
    }

private:
    int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    std::size_t at(const std::string& s) { return s.empty() ? 0 : rng_() % s.size(); }

    void flipBits(std::string& s) {
        for (int i = 1 + pick(4); i > 0 && !s.empty(); --i) s[at(s)] ^= static_cast<char>(1u << pick(8));
    }
    void erase(std::string& s) {
        const std::size_t p = at(s);
        s.erase(p, 1 + rng_() % 64);
    }
    void duplicate(std::string& s) {
        if (s.empty()) return;
        const std::size_t p = at(s);
        const std::string piece = s.substr(p, 1 + rng_() % 256);
        s.insert(at(s), piece);
    }
    // A number somewhere becomes one no double (or float, or int32) holds.
    void hugeNumber(std::string& s) {
        static const char* kNumbers[] = {"1e999", "-1e999", "1e39", "3.5e38", "1e-400", "2147483648", "-2147483649",
                                         "18446744073709551616", "1e308", "-0", "4.9e-324"};
        const std::string n = kNumbers[pick(static_cast<int>(std::size(kNumbers)))];
        std::size_t p = s.find_first_of("0123456789", at(s));
        if (p == std::string::npos) p = at(s);
        const std::size_t end = s.find_first_not_of("0123456789.eE+-", p);
        s.replace(p, (end == std::string::npos ? s.size() : end) - p, n);
    }
    void deepNesting(std::string& s) {
        static const std::size_t kDepths[] = {100, 300, 5000, 100000};
        const std::size_t depth = kDepths[pick(4)];
        const char open = pick(2) ? '[' : '{';
        std::string nest;
        if (open == '[') {
            nest = std::string(depth, '[') + std::string(depth, ']');
        } else {
            for (std::size_t i = 0; i < depth; ++i) nest += "{\"a\": ";
            nest += "0" + std::string(depth, '}');
        }
        // Mostly as the value of a key that is there, so the file stays JSON and the loader,
        // not the parser, meets the depth: "key": <nest>, "zz": <old value>.
        const std::size_t colon = s.find(": ", at(s));
        if (colon != std::string::npos && pick(4) != 0) s.insert(colon + 2, nest + ", \"zz\": ");
        else s.insert(at(s), nest.substr(0, pick(2) ? nest.size() : depth));
    }
    // A string somewhere (a name, a type, a path) becomes a hundred thousand characters.
    void longString(std::string& s) {
        const std::string longText(100000, static_cast<char>('a' + pick(26)));
        const std::size_t q = s.find('"', at(s));
        if (q == std::string::npos) s.insert(at(s), "\"" + longText + "\"");
        else s.insert(q + 1, longText);
    }
    void insertToken(std::string& s) {
        static const char* kTokens[] = {"null", "{}", "[]", "\"@nope\"", "true", ",", ":", "\"\"", "-", "\"\\u0000\"", "\xff"};
        s.insert(at(s), kTokens[pick(static_cast<int>(std::size(kTokens)))]);
    }

    std::mt19937 rng_;
};

// What every refusal must look like.
void expectReadableRefusal(const std::string& error, const std::string& startsWith, int caseNumber) {
    ASSERT_FALSE(error.empty()) << "case " << caseNumber << ": refused without a message";
    ASSERT_EQ(error.find('\n'), std::string::npos) << "case " << caseNumber << ": " << error.substr(0, 300);
    ASSERT_LT(error.size(), kMaxMessage) << "case " << caseNumber << ": " << error.substr(0, 300);
    ASSERT_EQ(error.rfind(startsWith, 0), 0u) << "case " << caseNumber << ": " << error.substr(0, 300);
}

struct Tally {
    int loaded = 0, refused = 0;
};

class Mutation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        zw::Assets::setRoot(kAssets);
        zw::TypeRegistry& r = zw::TypeRegistry::global();
        zw::registerSceneTypes(r);
        zw::registerPhysicsTypes(r);
        zw::registerRenderTypes(r);
        zw::registerUiTypes(r);
        zw::registerSoundTypes(r);
        registerGameTypes(r);
        zwtest::registerSceneProbes();
    }
    void SetUp() override { zw::Log::setEcho(false); }
    void TearDown() override {
        zw::Log::setEcho(true);
        zw::waitForDisposals();
    }

    // Parses and builds one scene or template text, never waking it, and clears the world.
    static bool build(const std::string& file, const std::string& text, const std::string& assetsDir, std::string& error) {
        zw::World w;
        zw::TemplateCache templates(assetsDir);
        std::shared_ptr<zw::SceneDesc> desc = zw::parseSceneDesc(file, text, &error);
        if (!desc) return false;
        std::vector<zw::SceneObject*> roots;
        const bool ok = zw::buildScene(w, *desc, zw::World::Build::Template, templates, roots, &error);
        zw::disposeInBackground(std::move(desc));
        return ok;
    }

    // Runs kCasesPerKind mutations of the given scene or template files.
    static Tally sceneFiles(const std::vector<Input>& inputs, std::uint32_t seed) {
        for (const Input& in : inputs) {
            std::string error;
            EXPECT_TRUE(build("good.json", readText(in.path), in.assetsDir, error)) << in.path << ": " << error;
        }
        Tally t;
        Mutator m(seed);
        for (int i = 0; i < kCasesPerKind; ++i) {
            const Input& in = inputs[static_cast<std::size_t>(i) % inputs.size()];
            const std::string file = std::filesystem::path(in.path).filename().string();
            std::string error;
            if (build(file, m.mutate(readText(in.path)), in.assetsDir, error)) {
                ++t.loaded;
            } else {
                ++t.refused;
                expectReadableRefusal(error, file + ": ", i);
                if (::testing::Test::HasFatalFailure()) return t;
            }
        }
        return t;
    }
};

TEST_F(Mutation, SceneFiles) {
    const Tally t = sceneFiles({{kAssets + "/scenes/Splash.json", kAssets},
                                {kAssets + "/scenes/Showcase.json", kAssets},
                                {kFixtures + "/scenes/Track.json", kFixtures}},
                               seedFor(1001u));
    // Both outcomes occur, or the mutations are not reaching the loader.
    EXPECT_GT(t.loaded, 0);
    EXPECT_GT(t.refused, 0);
}

TEST_F(Mutation, TemplateFiles) {
    const Tally t = sceneFiles({{kAssets + "/templates/cars/AClass.json", kAssets},
                                {kFixtures + "/templates/track/crate.json", kFixtures}},
                               seedFor(2002u));
    EXPECT_GT(t.loaded, 0);
    EXPECT_GT(t.refused, 0);
}

TEST_F(Mutation, AutomationScripts) {
    const std::string good = R"({"steps": [
        {"hold": ["Up", "Space"], "frames": 30}, {"hold": "A"}, {"release": "A", "frames": 2},
        {"wait": 5}, {"click": "StartButton"}, {"press": "BtnGas", "frames": 90, "within": 10},
        {"tap": [640, 360.5]}, {"waitScene": "Garage", "within": 50}, {"screenshot": "shot.png"},
        {"end": true}, "end"]})";
    zw::AutomationScript script;
    std::string error;
    ASSERT_TRUE(zw::parseScript(good, script, error)) << error;
    Mutator m(seedFor(3003u));
    Tally t;
    for (int i = 0; i < kCasesPerKind; ++i) {
        if (zw::parseScript(m.mutate(good), script, error)) {
            ++t.loaded;
            for (const zw::ScriptStep& s : script.steps) ASSERT_LT(s.describe().size(), kMaxMessage) << "case " << i;
        } else {
            ++t.refused;
            expectReadableRefusal(error, "", i);
        }
    }
    EXPECT_GT(t.loaded, 0);
    EXPECT_GT(t.refused, 0);
}

// The save files go through the game's own loaders, with their own fallbacks.
class SaveMutation : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zedway-fuzz-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        zw::App::setDataDir(dir_);
        zw::Log::setEcho(false);
    }
    void TearDown() override {
        zw::Log::setEcho(true);
        zw::App::setDataDir("");
        std::filesystem::remove_all(dir_);
    }
    static std::string asText(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }
    std::string dir_;
};

TEST_F(SaveMutation, ProgressFiles) {
    Player source;
    source.GetDataFromPlayerInfo();
    const std::string good = asText(zw::RecordFile::encode(zw::toRecord("Player", source)));
    ASSERT_TRUE(SaveControl::snapshotFromBytes(reinterpret_cast<const std::uint8_t*>(good.data()), good.size()));
    Mutator m(seedFor(4004u));
    Tally t;
    for (int i = 0; i < kCasesPerKind; ++i) {
        const std::string bytes = m.mutate(good);
        // Refused is a fallback to the default profile here: there is no message to check.
        if (SaveControl::snapshotFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) ++t.loaded;
        else ++t.refused;
    }
    EXPECT_GT(t.loaded, 0);
    EXPECT_GT(t.refused, 0);
}

TEST_F(SaveMutation, ProfileFiles) {
    SerializableData data;
    data.PlayerName = "Ann";
    const std::string good = asText(zw::RecordFile::encode(zw::toRecord("SerializableData", data)));
    const std::string path = SaveSystem::filePath("Ann");
    const auto load = [&](const std::string& bytes, std::string& error) -> bool {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        zw::Log::clear();
        bool unreadable = false;
        const bool loaded = SaveSystem::loadPlayerData("Ann", &unreadable).has_value();
        // What the loader logged about a damaged file is the message the player's action ends on.
        if (unreadable)
            for (const std::string& line : zw::Log::lines()) error += line;
        return loaded;
    };
    std::string error;
    ASSERT_TRUE(load(good, error)) << error;
    Mutator m(seedFor(5005u));
    Tally t;
    for (int i = 0; i < kCasesPerKind; ++i) {
        error.clear();
        if (load(m.mutate(good), error)) {
            ++t.loaded;
        } else {
            ++t.refused;
            // A file of another class loads as nothing without a message; damage says what.
            if (!error.empty()) {
                ASSERT_EQ(error.find('\n'), std::string::npos) << "case " << i;
                ASSERT_LT(error.size(), kMaxMessage) << "case " << i;
            }
        }
    }
    EXPECT_GT(t.loaded, 0);
    EXPECT_GT(t.refused, 0);
}

// ---- recordings, streamed steps, profile names and file names ------------------------------

// A recording with an event of every kind, as --record writes it.
std::string goodRecording() {
    std::string text =
        R"({"format":"zedway-input","version":1,"scene":"Level_1","dt":0.016666668,"screen":[1280.0,720.0]})" "\n";
    const char* events[] = {
        R"({"frame":0,"key":"Up","kind":"KeyDown"})",
        R"({"frame":1,"key":"Left","kind":"KeyDown","repeat":true})",
        R"({"frame":2,"kind":"MouseMove","position":[640.25,1e-07]})",
        R"({"button":1,"frame":2,"kind":"MouseDown","position":[3.0,4.0]})",
        R"({"button":2,"frame":2,"kind":"MouseUp","position":[3.0,4.0]})",
        R"({"frame":3,"kind":"MouseWheel","wheel":-0.3})",
        R"({"finger":-77,"frame":3,"kind":"TouchDown","position":[1.5,2.5]})",
        R"({"finger":-77,"frame":4,"kind":"TouchMove","position":[1.75,2.5]})",
        R"({"finger":-77,"frame":4,"kind":"TouchUp","position":[1.75,2.5]})",
        R"({"frame":5,"kind":"Text","text":"Z\u00fcrich"})",
        R"({"frame":5,"kind":"Resize","position":[1024.0,768.0]})",
        R"({"frame":6,"kind":"PadButtonDown","pad":3,"padButton":"DpadLeft"})",
        R"({"axisValue":0.75,"frame":6,"kind":"PadAxisMove","pad":3,"padAxis":"RightTrigger"})",
        R"({"frame":7,"kind":"PadButtonUp","pad":3})",
        R"({"frame":7,"kind":"PadRemoved","pad":3})",
        R"({"frame":8,"kind":"FocusLost"})",
        R"({"frame":8,"key":"Up","kind":"KeyUp"})",
    };
    for (const char* e : events) text += std::string(e) + "\n";
    return text + R"({"frames":10})" "\n";
}

TEST_F(SaveMutation, Recordings) {
    const std::string path = dir_ + "/run.rec";
    const auto load = [&](const std::string& text, zw::InputRecording& rec, std::string& error) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return zw::loadRecording(path, rec, error);
    };
    zw::InputRecording rec;
    std::string error;
    ASSERT_TRUE(load(goodRecording(), rec, error)) << error;
    Mutator m(seedFor(6006u));
    Tally t;
    for (int i = 0; i < kCasesPerKind; ++i) {
        if (load(m.mutate(goodRecording()), rec, error)) {
            ++t.loaded;
            // What loads plays back: every event reaches the input system, a bounded number of
            // frames, whatever the counts and values say.
            zw::World w;
            zw::Input& in = w.addSystem<zw::Input>(std::make_unique<zw::ReplayBackend>(rec));
            for (int f = 0; f < 20; ++f) w.frame(rec.header.dt);
            ASSERT_LE(in.touchCount(), rec.events.size()) << "case " << i;
        } else {
            ++t.refused;
            expectReadableRefusal(error, path + ": ", i);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    EXPECT_GT(t.loaded, 0);
    EXPECT_GT(t.refused, 0);
}

TEST_F(Mutation, StreamedStepLines) {
    const std::string good = "{\"wait\": 2}\n{\"hold\": [\"Up\", \"Space\"], \"frames\": 30}\n\n{\"pad\": {\"A\": 1, \"LeftX\": -0.5}}\n"
                             "{\"tap\": [640, 360.5]}\n{\"type\": \"Ann\"}\n{\"query\": {\"names\": [\"Car\"], \"statics\": true}}\n"
                             "{\"click\": \"StartButton\", \"within\": 10}\n\"end\"\n";
    Mutator m(seedFor(7007u));
    Tally t;
    for (int i = 0; i < kCasesPerKind; ++i) {
        std::string text = m.mutate(good);
        if (i % 50 == 7) text += std::string(zw::kMaxStepLineBytes + 10, 'x'); // now and then an endless line
        std::istringstream in(text);
        zw::StepStream stream(in);
        zw::ScriptStep step;
        std::string error;
        for (int steps = 0;; ++steps) {
            const zw::StepStream::Next next = stream.next(step, error);
            if (next == zw::StepStream::Next::Step) {
                ASSERT_LT(step.describe().size(), kMaxMessage) << "case " << i;
                continue;
            }
            if (next == zw::StepStream::Next::End) ++t.loaded;
            else {
                ++t.refused;
                expectReadableRefusal(error, "stdin: line ", i);
                if (::testing::Test::HasFatalFailure()) return;
            }
            break;
        }
    }
    EXPECT_GT(t.loaded, 0);
    EXPECT_GT(t.refused, 0);
}

// A name with bytes of every kind: control characters, quotes, slashes, bytes that are not UTF-8.
std::string hostileName(Mutator& m, std::mt19937& rng) {
    static const char* kPieces[] = {"\xFF", "\xC3", "\xED\xA0\x80", "\x1B[2J", "\n", "\"", "\\", "/", "..", ".", " ",
                                    "\xE2\x82\xAC", "\x7F", "\xC2\x9B", ".vqd", ".tmp-1", "\t"};
    std::string name = m.mutate("Ann Lee");
    for (int k = static_cast<int>(rng() % 4); k > 0; --k)
        name.insert(name.empty() ? 0 : rng() % name.size(), kPieces[rng() % std::size(kPieces)]);
    if (name.size() > 300) name.resize(rng() % 300); // a file name stops at 255 bytes anyway
    return name;
}

// Typed (or scripted) profile names: each is refused with its reason, or saved, found again in
// the list, loaded, and written to JSON, and any line logged about it is one line.
TEST_F(SaveMutation, ProfileNames) {
    Mutator m(seedFor(8008u));
    std::mt19937 rng(seedFor(8009u));
    int saved = 0, refused = 0;
    for (int i = 0; i < kCasesPerKind; ++i) {
        const std::string name = hostileName(m, rng);
        zw::Log::clear();
        if (!MenuStart::nameProblem(name).empty()) {
            ++refused;
            continue;
        }
        PlayerInformation::createPlayer(name, "male");
        if (!SaveSystem::savePlayerData()) {
            ++refused; // said on screen already; the menu stays
        } else {
            ++saved;
            ASSERT_TRUE(PlayerInformation::loadPlayerData(name)) << "case " << i;
            zw::World w;
            ASSERT_NO_THROW((void)zw::dumpState(w, zw::TypeRegistry::global()).dump()) << "case " << i;
            std::filesystem::remove(SaveSystem::filePath(name));
        }
        for (const std::string& line : zw::Log::lines()) {
            ASSERT_EQ(line.find_first_of("\n\r\x1B"), std::string::npos) << "case " << i << ": " << zw::printableName(line);
            ASSERT_LT(line.size(), kMaxMessage) << "case " << i;
        }
    }
    EXPECT_GT(saved, 0);
    EXPECT_GT(refused, 0);
}

// Files of any name in the data folder (put there by hand, another program or a damaged disk):
// the start menu lists them, choosing one loads or refuses it, and the list and the state go to
// JSON whole.
TEST_F(SaveMutation, FileNamesInTheDataFolder) {
    SerializableData data;
    data.PlayerName = "Ann";
    const std::vector<std::uint8_t> profile = zw::RecordFile::encode(zw::toRecord("SerializableData", data));
    Mutator m(seedFor(9009u));
    std::mt19937 rng(seedFor(9010u));
    int listed = 0;
    for (int round = 0; round < std::max(1, kCasesPerKind / 10); ++round) {
        for (const auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(e.path());
        for (int k = 0; k < 10; ++k) {
            std::string name = hostileName(m, rng);
            std::erase(name, '/');
            std::erase(name, '\0');
            if (name.empty() || name == "." || name == ".." || name.size() > 250) continue;
            if (rng() % 2) name += ".vqd";
            std::ofstream f(dir_ + "/" + name, std::ios::binary);
            if (rng() % 2) f.write(reinterpret_cast<const char*>(profile.data()), static_cast<std::streamsize>(profile.size()));
            else f << m.mutate("not a profile");
        }
        zw::World w;
        zw::DropDown& list = w.create("Dropdown_Players").add<zw::DropDown>();
        MenuStart& menu = w.create("Menu").add<MenuStart>();
        w.frame(0.016f); // the menu lists the folder as it starts
        listed += static_cast<int>(list.options.size());
        for (const std::string& option : list.options) {
            ASSERT_TRUE(zw::isValidUtf8(option)) << "round " << round << ": " << zw::printableName(option);
            list.setCaption(option);
            menu.choosePlayer();
        }
        zw::StateQuery q;
        q.names = {"Dropdown_Players"};
        q.components = {"DropDown"};
        q.allStatics = true;
        ASSERT_NO_THROW((void)zw::queryState(w, zw::TypeRegistry::global(), q).dump()) << "round " << round;
        ASSERT_NO_THROW((void)zw::dumpState(w, zw::TypeRegistry::global()).dump()) << "round " << round;
    }
    EXPECT_GT(listed, 0);
}

} // namespace
