// Damaged input of every kind the game reads: scene files, templates, automation scripts,
// progress files and profile files. Good files are mutated with a fixed seed — bits flipped, cut
// short, pieces deleted or repeated, numbers no double holds, nesting thousands deep, strings a
// hundred thousand long — and each case must load or be refused with one readable line. A
// crash, an abort or a hang fails the run; the sanitizer build runs this too.
#include <gtest/gtest.h>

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
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/io/App.h"
#include "engine/io/RecordBridge.h"
#include "engine/io/RecordFile.h"
#include "engine/physics/register.h"
#include "engine/render/register.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneDesc.h"
#include "engine/scene/TemplateCache.h"
#include "engine/scene/register.h"
#include "engine/sound/register.h"
#include "engine/ui/register.h"
#include "game/profile/Player.h"
#include "game/profile/SaveControl.h"
#include "game/profile/SaveSystem.h"
#include "game/profile/SerializableData.h"
#include "game/register.h"
#include "tests/engine/scene/SceneProbe.h"

namespace {

constexpr int kCasesPerKind = 300;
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
                               1001u);
    // Both outcomes occur, or the mutations are not reaching the loader.
    EXPECT_GT(t.loaded, 0);
    EXPECT_GT(t.refused, 0);
}

TEST_F(Mutation, TemplateFiles) {
    const Tally t = sceneFiles({{kAssets + "/templates/cars/AClass.json", kAssets},
                                {kFixtures + "/templates/track/crate.json", kFixtures}},
                               2002u);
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
    Mutator m(3003u);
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
    Mutator m(4004u);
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
    Mutator m(5005u);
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

} // namespace
