/*
 * Checks the JSON written from a world's scene name and from static fields registered with a
 * TypeRegistry. Each block offers its fields through a static reflect function, and dumpState
 * turns them into values under "statics", keyed by block and field name. The blocks live as long
 * as the process and are shared by the tests, so a reference into a local world must be reset
 * before that world goes. The last test sends the same data through writeStateDump and reads the
 * file back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "engine/app/StateDump.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace zw {
namespace {

struct Tuning {
    float grip = 0.75f;
    std::int32_t level = 2;
    void reflect(Reflect& r) {
        r.field("grip", grip);
        r.field("level", level);
    }
};

// The gap between the values shows that the dump writes the enumerator's name, "On", and not 7 or
// an index.
enum class Mode : std::int32_t { Off = 0, On = 7 };

// Class-wide state as the game keeps it: static fields, registered once.
struct Profile {
    static inline bool UNLOCKED = true;
    static inline std::int32_t MONEY = 1500;
    static inline float RATE = 0.1f;
    static inline std::string NAME = "Ann \"Ace\"";
    static inline Vec3 SPOT{1, 2.5f, -3};
    static inline Color TINT{1, 0, 0, 0.5f};
    static inline Mode MODE = Mode::On;
    static inline std::vector<std::int32_t> LEVELS{1, 0, 3};
    static inline Tuning TUNING;
    static inline Ref<SceneObject> CAR;
    static inline Ref<SceneObject> NONE;

    static void reflect(Reflect& r) {
        r.field("UNLOCKED", UNLOCKED);
        r.field("MONEY", MONEY);
        r.field("RATE", RATE);
        r.field("NAME", NAME);
        r.field("SPOT", SPOT);
        r.field("TINT", TINT);
        r.field("MODE", MODE);
        r.field("LEVELS", LEVELS);
        r.field("TUNING", TUNING);
        r.field("CAR", CAR);
        r.field("NONE", NONE);
    }
};

struct Counters {
    static inline std::int32_t DOWN = 4;
    static void reflect(Reflect& r) { r.field("DOWN", DOWN); }
};

TEST(StateDump, SceneAndEveryStaticBlock) {
    World world;
    world.switchScene("Garage", 3, {});
    SceneObject& car = world.create("Muscle");
    Profile::CAR = &car;
    TypeRegistry registry;
    registry.addStatics("Profile", &Profile::reflect);
    registry.addStatics("Counters", &Counters::reflect);

    // The comparison is exact. Widened to double, 0.1f is about 0.1000000015 and would differ from
    // the parsed 0.1, so the dump has to give the float's short decimal form. Whole numbers such
    // as 1 still match 1.0, because the JSON library compares integers and floats by value.
    const nlohmann::json expected = nlohmann::json::parse(R"({
        "scene": "Garage",
        "statics": {
            "Profile": {
                "UNLOCKED": true, "MONEY": 1500, "RATE": 0.1, "NAME": "Ann \"Ace\"",
                "SPOT": [1, 2.5, -3], "TINT": [1, 0, 0, 0.5], "MODE": "On", "LEVELS": [1, 0, 3],
                "TUNING": {"grip": 0.75, "level": 2}, "CAR": "Muscle", "NONE": null
            },
            "Counters": {"DOWN": 4}
        }
    })");
    EXPECT_EQ(dumpState(world, registry), expected) << dumpState(world, registry).dump(2);

    // A destroyed target reads as an empty reference.
    world.destroyImmediate(car);
    EXPECT_TRUE(dumpState(world, registry)["statics"]["Profile"]["CAR"].is_null());
    // CAR is static and would otherwise carry its reference past the end of this world.
    Profile::CAR = nullptr;
}

struct Odd {
    static inline float F = 0;
    static void reflect(Reflect& r) { r.field("F", F); }
};

TEST(StateDump, NonFiniteFloatsAreNull) {
    Odd::F = std::numeric_limits<float>::infinity();
    World world;
    TypeRegistry registry;
    registry.addStatics("Odd", &Odd::reflect);
    const nlohmann::json j = dumpState(world, registry);
    // JSON has no way to write infinity, so the value is already null in the tree, before any text
    // is made.
    EXPECT_TRUE(j["statics"]["Odd"]["F"].is_null());
    EXPECT_TRUE(nlohmann::json::parse(j.dump()).is_object()) << "still valid JSON";
}

TEST(StateDump, WritesTheFileOrSaysWhyNot) {
    World world;
    world.switchScene("Menu", 1, {});
    TypeRegistry registry;
    registry.addStatics("Counters", &Counters::reflect);
    // TempDir() ends with a path separator, so the file name can be appended directly.
    const std::string path = testing::TempDir() + "zw_state_dump.json";
    std::string error;
    ASSERT_TRUE(writeStateDump(path, world, registry, error)) << error;
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    const nlohmann::json j = nlohmann::json::parse(text.str());
    EXPECT_EQ(j["scene"], "Menu");
    EXPECT_EQ(j["statics"]["Counters"]["DOWN"], 4);

    // The directory does not exist, so the file cannot be opened, and the error has to name the
    // path that failed.
    EXPECT_FALSE(writeStateDump("/nonexistent/dir/state.json", world, registry, error));
    EXPECT_NE(error.find("/nonexistent/dir/state.json"), std::string::npos);
}

} // namespace
} // namespace zw
