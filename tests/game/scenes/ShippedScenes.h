// A headless game on the shipped assets with their build list loaded, a fresh data folder, and
// the class-wide state put back after each test: the base of the tests that open the game's own
// scenes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/game/profile/StateTestSupport.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace zwtest {

class ShippedScenesTest : public StateTest {
protected:
    ShippedScenesTest() { vehicle_test::registerAllOnce(); }
    void SetUp() override {
        StateTest::SetUp();
        std::string err;
        ASSERT_TRUE(scenes.loadBuildList(&err)) << err;
    }

    zw::GameWorld game{options()};
    zw::World& world = game.world();
    zw::SceneManager& scenes = game.scenes();

    static zw::WorldOptions options() {
        zw::WorldOptions o;
        o.assetsDir = ZEDWAY_ASSETS_DIR;
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0f / 60);
    }
    void load(const char* name) {
        std::string err;
        ASSERT_TRUE(scenes.loadNow(world, name, &err)) << err;
    }
};

} // namespace zwtest
