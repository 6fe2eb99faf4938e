// What the profile folder hands the engine: its component types, their wirable calls, the
// class-wide blocks of the state dump, and the holder kept alive across scene loads.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/profile/GlobalParameters.h"
#include "game/register.h"
#include "tests/game/profile/StateTestSupport.h"

namespace {

class ProfileRegistration : public zwtest::StateTest {};

TEST_F(ProfileRegistration, ComponentsAndStateBlocksAreRegistered) {
    zw::TypeRegistry registry;
    registerGameTypes(registry);

    const zw::TypeInfo* save = registry.find("SaveControl");
    ASSERT_TRUE(save);
    EXPECT_TRUE(save->methods.count("LoadPlayer"));
    EXPECT_TRUE(save->methods.count("SavePlayer"));
    EXPECT_TRUE(registry.find("GlobalParameters"));
    EXPECT_TRUE(registry.find("PlayerInformation"));

    // The dump walks the very blocks the game reads and writes.
    std::vector<std::string> blocks;
    for (const auto& [name, reflectFn] : registry.statics()) {
        blocks.push_back(name);
        if (name == "PlayerInfo") {
            PlayerInfo::MONEY = 31337;
            EXPECT_EQ(zwtest::dump(reflectFn)[0], "MONEY=31337");
        }
    }
    for (const char* name : {"PlayerInfo", "PlayerInformation", "GlobalParameters"})
        EXPECT_NE(std::find(blocks.begin(), blocks.end(), name), blocks.end()) << name;
}

TEST_F(ProfileRegistration, GlobalParametersStartAtZeroAndItsObjectOutlivesSceneLoads) {
    EXPECT_EQ(zwtest::dump(reflectGlobalParameters),
              (std::vector<std::string>{"engineLevel=0", "transmissionLevel=0", "coolingLevel=0", "armorLevel=0",
                                        "weaponLevel=0", "undercarriageLevel=0", "aerodynamicsLevel=0",
                                        "NO2Level=0"}));
    zw::World world;
    zw::SceneObject& plain = world.create("plain");
    zw::SceneObject& holder = world.create("GlobalParameters");
    ASSERT_NE(plain.scene(), nullptr);
    ASSERT_EQ(holder.scene(), plain.scene());
    holder.add<GlobalParameters>();
    EXPECT_EQ(holder.scene(), nullptr) << "kept outside every scene";
}

} // namespace
