// A headless game world over the small scenes of tests/fixtures/flow (build numbers 0, 1, 3 to
// 8, and "Kept" holding a SceneLoader and a music object), a private data folder, and every
// class-wide player field put back after each test.
#pragma once

#include <string>

#include "engine/app/WorldAssembly.h"
#include "engine/core/Asset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRect.h"
#include "game/register.h"
#include "tests/game/profile/StateTestSupport.h"

namespace flow_test {

class FlowTest : public zwtest::StateTest {
protected:
    FlowTest() {
        static const bool registered = [] {
            zw::Assets::setRoot(ZEDWAY_ASSETS_DIR);
            zw::registerEngineTypes(zw::TypeRegistry::global());
            registerGameTypes(zw::TypeRegistry::global());
            return true;
        }();
        (void)registered;
    }

    void SetUp() override {
        zwtest::StateTest::SetUp();
        std::string err;
        ASSERT_TRUE(scenes.loadBuildList(&err)) << err;
        ASSERT_TRUE(scenes.loadNow(world, "Zero", &err)) << err;
    }

    zw::GameWorld game{options()};
    zw::World& world = game.world();
    zw::SceneManager& scenes = game.scenes();

    static zw::WorldOptions options() {
        zw::WorldOptions o;
        o.assetsDir = std::string(ZEDWAY_FIXTURES_DIR) + "/flow";
        return o;
    }

    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }

    // A UI object under `parent` (or a root), with a rectangle so the UI lays it out.
    zw::SceneObject& uiObject(const std::string& name, zw::SceneObject* parent = nullptr) {
        zw::SceneObject& o = world.create(name, parent);
        o.add<zw::UiRect>();
        return o;
    }
};

} // namespace flow_test
