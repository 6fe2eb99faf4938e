// The test ground: swapping cars with keys 1-5 and the NO2 every car there carries.
#include <gtest/gtest.h>

#include "../vehicle/VehicleFixture.h"
#include "game/garage/CarUpgradeControl.h"
#include "game/profile/PlayerInfo.h"
#include "game/scenes/TestGroundControl.h"

namespace vehicle_test {
namespace {

class TestGroundTest : public VehicleTest {
protected:
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(scenes.loadNow(world, "TestGround", &err)) << err;
        // One frame lets the scene start up before its control is looked for.
        frames(1);
        ground_ = world.findFirst<TestGroundControl>();
        ASSERT_NE(ground_, nullptr);
    }
    // All the keys go down in the same frame. The second frame, after the release, lets the world
    // see them up, so that the same key counts as a new press next time.
    void press(std::initializer_list<zw::Key> ks) {
        for (zw::Key k : ks) keys->hold(k);
        frames(1);
        for (zw::Key k : ks) keys->release(k);
        frames(1);
    }
    std::vector<std::string> carsOnGround() {
        std::vector<std::string> names;
        for (zw::SceneObject* o : world.findWithTag("Car"))
            if (o->get<CarPhysicsControl>()) names.push_back(o->name());
        return names;
    }
    // Speed after `s` seconds from a standing start on a fresh copy of the first car.
    float speedAfter(float s, bool no2) {
        // A new copy starts at rest with a full tank, so one run cannot influence the next.
        press({zw::Key::Num1});
        keys->hold(zw::Key::Up);
        if (no2) keys->hold(zw::Key::Space);
        seconds(s);
        keys->release(zw::Key::Up);
        if (no2) keys->release(zw::Key::Space);
        // Read before another frame runs, so it is the speed at the end of the drive, with no
        // coasting in it.
        const float v = ground_->currentCar()->get<zw::RigidBody>()->velocity().magnitude();
        frames(1);
        return v;
    }
    TestGroundControl* ground_ = nullptr;
};

TEST_F(TestGroundTest, EachSwapLeavesOnlyTheNewCarEvenTwoInOneFrame) {
    // The Ref turns empty once its car is destroyed, which is how the test sees that the old car
    // is really gone and not just hidden.
    zw::Ref<zw::SceneObject> sceneCar(*ground_->currentCar());
    EXPECT_EQ(carsOnGround(), std::vector<std::string>{"AClass"});

    press({zw::Key::Num1, zw::Key::Num2}); // the copy made by 1 goes with the scene's car
    EXPECT_FALSE(sceneCar);
    EXPECT_EQ(carsOnGround(), std::vector<std::string>{"Muscle"});
    zw::Ref<zw::SceneObject> muscle(*ground_->currentCar());

    press({zw::Key::Num3});
    EXPECT_FALSE(muscle);
    // Asserted, since front() on the next line needs at least one car.
    ASSERT_EQ(carsOnGround().size(), 1u);
    EXPECT_EQ(ground_->currentCar(), world.findWithTag("Car").front());
    EXPECT_FALSE(ground_->SwapCar(7)) << "no sixth template";
}

TEST_F(TestGroundTest, EveryCarHasNO2AndSpaceFiresIt) {
    const zw::Key keysFor[] = {zw::Key::Num1, zw::Key::Num2, zw::Key::Num3, zw::Key::Num4, zw::Key::Num5};
    auto* sceneSim = ground_->currentCar()->get<CarPhysicsControl>();
    EXPECT_TRUE(sceneSim->NO2isEquipped) << "the scene's own car";
    for (zw::Key k : keysFor) {
        press({k});
        zw::SceneObject* car = ground_->currentCar();
        ASSERT_NE(car, nullptr);
        SCOPED_TRACE(car->name());
        const auto* sim = car->get<CarPhysicsControl>();
        EXPECT_TRUE(sim->NO2isEquipped);
        // Checked apart from the full tank, because an empty tank of size zero would also pass the
        // equality below.
        EXPECT_GT(sim->NO2Time, 0);
        EXPECT_EQ(sim->NO2Time, sim->NO2TimeMax) << "a full tank";
        // The level comes from the test ground and not from the player's saved upgrades, which
        // must still read 0 after all five swaps.
        EXPECT_EQ(car->get<CarUpgradeControl>()->levelNO2, ground_->NO2Level);
    }
    EXPECT_EQ(PlayerInfo::CAR_ACLASS_NO2LEVEL, 0) << "the saved level is left alone";

    const float plain = speedAfter(2, false);
    const float boosted = speedAfter(2, true);
    // A margin of five percent keeps small differences between runs from passing as a boost: 20
    // without NO2 would call for more than 21 with it.
    EXPECT_GT(boosted, plain * 1.05f) << plain << " without NO2";
    // This is the car of the boosted run, as that run came last; with the two runs swapped the
    // tank would still be full here.
    const auto* sim = ground_->currentCar()->get<CarPhysicsControl>();
    EXPECT_LT(sim->NO2Time, sim->NO2TimeMax) << "burning it empties the tank";
}

} // namespace
} // namespace vehicle_test
