// A short level driven to its end with a stock car template on real physics: the car knocks
// down what stands on the road, the progress bar ends the race, the result screen pays.
#include "LevelFixture.h"
#include "game/race/RaceProgressControl.h"

namespace race_test {
namespace {

using RaceOnTheRoadTest = LevelTest;

TEST_F(RaceOnTheRoadTest, StockCarDrivesThroughAZombieAndABoxToTheFinishAndIsPaid) {
    ground(-100, 400);
    PlayerInfo::CURRENT_CAR = CarType::CarAclass;
    PlayerInfo::CAR_ACLASS = nullptr; // a level started on its own
    const std::int32_t money = PlayerInfo::MONEY;
    RaceControl& rc = level(1);
    rc.FinishPosition->transform().setPosition({0, 0, 150});
    rc.PriceZombies = 30;
    rc.PriceWoodenBoxes = 12;
    zw::SceneObject& marker = uiObject("CarMarker", {0, 0.2f}, {0.05f, 0.8f});
    auto& bar = marker.add<RaceProgressControl>();
    bar.StartPositionLabel = rc.StartPositionLabel;
    bar.FinishPositionLabel = rc.FinishPositionLabel;
    bar.RaceController = &rc.object();
    zw::Ref<zw::SceneObject> zombieLeft(zombie({0, 1, 40}).root);
    zw::Ref<BoxControl> b(&box({0, 0.6f, 70}, BoxType::wooden, &soundingTemplate("Broken")));

    keys->hold(zw::Key::Up);
    for (int i = 0; i < 2000 && !rc.getResutlIsShown(); ++i) steps(1);
    ASSERT_TRUE(rc.getResutlIsShown()) << "progress " << rc.percentCompleted;
    EXPECT_EQ(rc.getRaceStatus(), RaceStatus::Complete);
    EXPECT_FALSE(zombieLeft) << "knocked down, and gone 3 s later";
    EXPECT_EQ(ZombieControl::ZOMBIES_DOWN, 1);
    EXPECT_FALSE(b) << "broken and gone";
    EXPECT_EQ(BoxControl::WOODEN_BOXES_DOWN, 1);
    EXPECT_EQ(rc.StatsZombies->text, "1");
    EXPECT_EQ(rc.StatsWoodenboxes->text, "1");
    EXPECT_EQ(rc.getMoneyEarned(), 42);
    EXPECT_EQ(PlayerInfo::MONEY, money + 42);
    EXPECT_LT(sim(rc).hp, sim(rc).maxHp) << "the box took its damage";
    EXPECT_EQ(logLinesWith("RaceControl: no A-Class template"), 1);
}

} // namespace
} // namespace race_test
