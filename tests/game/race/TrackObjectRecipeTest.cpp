// A new track object made the way docs/extending.md says: a fuel can template that is paid as
// a metal box. The template (tests/fixtures/trackobject, in no level) is what the recipe's
// generator code writes; put in a level's track-object group it must be switched with the
// distance to the car, counted by the box counters and paid on the result screen, with no
// line of C++ written for it.
#include <string>

#include "LevelFixture.h"
#include "engine/scene/SceneManager.h"

namespace race_test {
namespace {

class TrackObjectRecipeTest : public LevelTest {
protected:
    zw::SceneManager& fixtures =
        world.addSystem<zw::SceneManager>(std::string(ZEDWAY_FIXTURES_DIR) + "/trackobject");

    zw::SceneObject* fuelCanTemplate() {
        std::string error;
        zw::SceneObject* t = fixtures.templateRoot(world, "track/fuel_can", &error);
        EXPECT_NE(t, nullptr) << error;
        return t;
    }
    float referenceZ(RaceControl& rc) { return rc.currentCar->transform().position().z - 6; }
};

TEST_F(TrackObjectRecipeTest, AFuelCanIsCulledCountedAsAMetalBoxAndPaid) {
    zw::SceneObject* original = fuelCanTemplate();
    ASSERT_NE(original, nullptr);
    const BoxControl* kind = original->get<BoxControl>();
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->boxType, BoxType::metal);
    EXPECT_TRUE(original->hasTag("Box"));

    RaceControl& rc = level(2);
    rc.PriceWoodenBoxes = 5;
    rc.PriceArmyBoxes = 15;
    rc.PriceMetalBoxes = 25;
    // As a level holds its track objects: a group in trackObjects whose children are culled.
    zw::SceneObject& group = world.create("FuelCans");
    rc.trackObjects.emplace_back(&group);
    zw::SceneObject& can = world.spawn(*original, &group);
    constexpr float kCanZ = 300;
    can.transform().setPosition({0, 0, kCanZ});
    const zw::Ref<zw::SceneObject> canRef = &can;

    steps(2);
    EXPECT_FALSE(can.activeSelf()) << "306 ahead of the car's anchor: beyond ObjectClipping";

    // Drive at it: it comes on within 200 of the anchor, then the car breaks it.
    setSpeed(rc, 40);
    float switchedOnAt = -1;
    for (int i = 0; i < 1000 && BoxControl::METAL_BOXES_DOWN == 0; ++i) {
        steps(1);
        if (switchedOnAt < 0 && canRef && canRef->activeSelf()) switchedOnAt = kCanZ - referenceZ(rc);
    }
    EXPECT_GT(switchedOnAt, 198.0f);
    EXPECT_LT(switchedOnAt, 200.0f);
    EXPECT_EQ(BoxControl::METAL_BOXES_DOWN, 1);
    EXPECT_EQ(BoxControl::WOODEN_BOXES_DOWN, 0);
    EXPECT_EQ(BoxControl::ARMY_BOXES_DOWN, 0);
    steps(1);
    EXPECT_FALSE(canRef) << "the can is replaced by its broken copy";
    EXPECT_NE(world.find("FuelCanBroken"), nullptr);

    const std::int32_t moneyBefore = PlayerInfo::MONEY;
    breakDown(rc);
    untilResults(rc);
    EXPECT_EQ(rc.StatsMetalboxes->text, "1");
    EXPECT_EQ(rc.StatsWoodenboxes->text, "0");
    // One metal box at 25, the A-Class (x1) on level 2 (x2).
    EXPECT_EQ(rc.StatsMoneyEarned->text, "50");
    EXPECT_EQ(PlayerInfo::MONEY, moneyBefore + 50);
    EXPECT_EQ(PlayerInfo::RESULTS_METALBOXES_BEST, 1);
}

} // namespace
} // namespace race_test
