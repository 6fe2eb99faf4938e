// Collider sizes from scene files are kept to a sane range: a box of 1e19 filed with the other
// statics of a track once corrupted Bullet's tree of static shapes.
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneDesc.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/register.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/TempAssets.h"

namespace zw {
namespace {

// `count` static boxes, the first with `collider` as its Collider entry.
std::string track(int count, const std::string& collider) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < count; ++i) {
        s += std::string(i ? ", " : "") + R"({"name": "W)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i * 3) +
             R"(, 0, 0], "components": [)" + (i == 0 ? collider : R"({"type": "Collider"})") + "]}";
    }
    return s + "]}";
}

TEST(ColliderRange, SizesPastAMillionAreRefusedWithTheObjectAndField) {
    registerPhysicsTypes();
    struct Case {
        const char* label;
        std::string collider;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"huge box", R"({"type": "Collider", "size": [1e19, 1, 1]})", "scenes/Track.json: W0: Collider.size: outside the range"},
        {"huge centre", R"({"type": "Collider", "center": [0, -3e6, 0]})", "W0: Collider.center: outside"},
        {"huge radius", R"({"type": "Collider", "shape": "Sphere", "radius": 1e30})", "W0: Collider.radius: outside"},
        {"huge capsule", R"({"type": "Collider", "shape": "Capsule", "height": 2e6})", "W0: Collider.height: outside"},
        {"huge vertex", R"({"type": "Collider", "shape": "Mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1e20]], "triangles": [0, 1, 2]})",
         "W0: Collider.vertices[2]: outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        zwtest::TempAssets assets;
        assets.write("scenes/Track.json", track(40, c.collider));
        World w;
        w.addSystem<PhysicsWorld>();
        SceneManager& scenes = w.addSystem<SceneManager>(assets.dir());
        std::string err;
        EXPECT_FALSE(scenes.loadNow(w, "Track", &err));
        EXPECT_EQ(err.rfind("scenes/Track.json: W0: Collider.", 0), 0u) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(w.objectCount(), 0u);
    }

    // A template instance's `set` is checked too; a size of a million is still a collider.
    zwtest::TempAssets assets;
    assets.write("templates/wall.json", R"({"objects": [{"name": "Wall", "components": [{"type": "Collider"}]}]})");
    assets.write("scenes/Set.json", R"({"objects": [{"template": "wall", "name": "Big", "set": {"Collider.size": [1, 1, 5e6]}}]})");
    assets.write("scenes/Edge.json", track(40, R"({"type": "Collider", "size": [1000000, 1, 1]})"));
    World w;
    w.addSystem<PhysicsWorld>();
    SceneManager& scenes = w.addSystem<SceneManager>(assets.dir());
    std::string err;
    EXPECT_FALSE(scenes.loadNow(w, "Set", &err));
    EXPECT_EQ(err.rfind("scenes/Set.json: Big: set: Collider.size: outside the range", 0), 0u) << err;
    ASSERT_TRUE(scenes.loadNow(w, "Edge", &err)) << err;
    for (int i = 0; i < 3; ++i) w.frame(0.02f); // filed and stepped
    waitForDisposals();
}

} // namespace
} // namespace zw
