// Distance culling along the track: measured in z from the car's race-camera anchor, which the
// test cars carry 6 units behind them.
#include "LevelFixture.h"

namespace race_test {
namespace {

class CullingTest : public LevelTest {
protected:
    // The car at z (its anchor then at z − 6), one frame later.
    void carAt(RaceControl& rc, float z) {
        rc.currentCar->transform().setPosition({0, 0.5f, z});
        steps(1);
    }
    zw::SceneObject& item(const std::string& name, const zw::Vec3& at, zw::SceneObject* group = nullptr) {
        zw::SceneObject& o = world.create(name, group);
        o.transform().setPosition(at);
        return o;
    }
};

TEST_F(CullingTest, ZombiesWithinOneHundredAlongTheTrackStayOn) {
    RaceControl& rc = level();
    steps(1);
    const float ref = 494; // the car at 500
    struct Case {
        zw::Vec3 at;
        bool on;
    } cases[] = {{{0, 0, ref + 100}, false}, {{0, 0, ref + 99.9f}, true}, {{0, 0, ref - 100}, false},
                 {{0, 0, ref - 99.9f}, true},  {{1000, 40, ref}, true},     {{0, 0, 6}, false}};
    std::vector<zw::SceneObject*> zombies;
    for (const Case& c : cases) {
        zombies.push_back(&item("Zombie", c.at));
        rc.zombieObjetcs.emplace_back(zombies.back());
    }
    zw::SceneObject& gone = item("Gone", {0, 0, ref});
    rc.zombieObjetcs.emplace_back(&gone);
    world.destroy(gone); // knocked-down zombies leave their entries behind
    carAt(rc, 500);
    for (std::size_t i = 0; i < zombies.size(); ++i)
        EXPECT_EQ(zombies[i]->activeSelf(), cases[i].on) << "z offset " << cases[i].at.z - ref;
    carAt(rc, 100); // and back on when the car comes near again
    EXPECT_TRUE(zombies.back()->activeSelf());
    EXPECT_FALSE(zombies[1]->activeSelf());
}

TEST_F(CullingTest, GroupsCullTheirDirectChildrenEachByItsOwnDistance) {
    RaceControl& rc = level();
    zw::SceneObject& track = item("Track", {0, 0, 5000});
    zw::SceneObject& terrain = item("Terrain", {0, 0, 5000});
    rc.trackObjects.emplace_back(&track);
    rc.terrains.emplace_back(&terrain);
    steps(1);
    const float ref = 1494; // the car at 1500
    zw::SceneObject& crateBehind = item("Crate", {0, 0, ref - 450}, &track);
    zw::SceneObject& hillBehind = item("Hill", {0, 0, ref - 450}, &terrain);
    zw::SceneObject& crateNear = item("Crate", {0, 0, ref + 199}, &track);
    zw::SceneObject& hillFar = item("Hill", {0, 0, ref + 500}, &terrain);
    zw::SceneObject& lid = item("Lid", {0, 0, ref + 5000}, &crateNear);
    carAt(rc, 1500);
    EXPECT_FALSE(crateBehind.activeSelf()) << "450 behind: beyond 200";
    EXPECT_TRUE(hillBehind.activeSelf()) << "450 behind: within 500";
    EXPECT_TRUE(crateNear.activeSelf());
    EXPECT_FALSE(hillFar.activeSelf());
    EXPECT_TRUE(track.activeSelf()) << "the groups themselves are never switched";
    EXPECT_TRUE(terrain.activeSelf());
    EXPECT_TRUE(lid.activeSelf()) << "only direct children are items";
}

TEST_F(CullingTest, OnceTheRaceIsOverNothingSwitchesAnyMore) {
    RaceControl& rc = level();
    zw::SceneObject& track = item("Track", {0, 0, 0});
    rc.trackObjects.emplace_back(&track);
    steps(1);
    zw::SceneObject& zombie = item("Zombie", {0, 0, 44});
    zw::SceneObject& crate = item("Crate", {0, 0, 444}, &track);
    rc.zombieObjetcs.emplace_back(&zombie);
    carAt(rc, 50);
    ASSERT_TRUE(zombie.activeSelf());
    ASSERT_FALSE(crate.activeSelf());
    breakDown(rc);
    steps(2); // the race is over: the first call of the result screen
    ASSERT_GT(rc.getTimerWaitBeforeResult_current(), 0);
    carAt(rc, 450);
    steps(10);
    EXPECT_TRUE(zombie.activeSelf()) << "keeps the state of the last pass";
    EXPECT_FALSE(crate.activeSelf());
}

} // namespace
} // namespace race_test
