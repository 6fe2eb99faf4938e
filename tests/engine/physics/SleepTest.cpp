// Kinematic bodies that stand still sleep (they cost Bullet nothing then); whatever game code
// does to them afterwards, by moving their Transform or assigning their fields, still counts.
#include <functional>

#include "PhysicsFixture.h"

namespace zw::test {
namespace {

using SleepTest = PhysicsTest;

// No call wakes the post here: writing its Transform has to be enough, and both the waking and the
// velocity must show after one step.
TEST_F(SleepTest, StandingKinematicBodySleepsAndAMoveWakesIt) {
    SceneObject& post = box("Post", {0, 0.5f, 0}, {1, 1, 1});
    RigidBody& rb = body(post, 1, true);
    steps(1);
    EXPECT_TRUE(rb.isSleeping()) << "nothing asleep for it to meet: no step awake";

    post.transform().setPosition({0, 0.5f, 0.1f});
    steps(1);
    EXPECT_FALSE(rb.isSleeping());
    EXPECT_NEAR(rb.velocity().z, 0.1f / 0.02f, 1e-3f) << "the move shows as its velocity";
    // The post isn't moved again, so within these three steps its velocity has to drop from 0.1 /
    // 0.02 = 5 to zero and the body fall asleep.
    steps(3);
    EXPECT_TRUE(rb.isSleeping());
    EXPECT_EQ(rb.velocity(), Vec3{}) << "asleep only once its velocity is back to zero";
}

TEST_F(SleepTest, KinematicBodyFiledBesideASleeperStaysAwakeForItsFirstStep) {
    ground();
    SceneObject& crate = box("Crate", {5, 0.5f, 0}, {1, 1, 1});
    RigidBody& crateBody = body(crate, 1);
    // 200 steps of 0.02 s are 4 s, twice the default rest time of 2 s, so the crate is asleep
    // before the post exists.
    steps(200);
    ASSERT_TRUE(crateBody.isSleeping());
    // The post ends at x = 0.5 and the crate begins at 4.5, so they never touch. A sleeper
    // elsewhere in the world is enough to hold the new body awake for a step, unlike in the first
    // test, where nothing else was asleep.
    SceneObject& post = box("Post", {0, 0.5f, 0}, {1, 1, 1});
    RigidBody& rb = body(post, 1, true);
    steps(1);
    EXPECT_FALSE(rb.isSleeping()) << "awake for its first step, to meet what it overlaps";
    steps(2);
    EXPECT_TRUE(rb.isSleeping());
}

TEST_F(SleepTest, SleptKinematicBodyStillPushesWhenMoved) {
    SceneObject& pusher = box("Pusher", {0, 0.5f, 0}, {1, 1, 1});
    RigidBody& rb = body(pusher, 1, true);
    SceneObject& crate = box("Crate", {1.2f, 0.5f, 0}, {1, 1, 1});
    // There is no ground in this test; with gravity the crate would drop out of the pusher's way.
    body(crate, 1).useGravity = false;
    steps(10);
    ASSERT_TRUE(rb.isSleeping());
    // The pusher's front face goes from 0.5 to 1.5 in steps of 0.05, while the crate's near face
    // starts at 0.7, so they meet after about four steps and the crate must give way.
    for (int i = 1; i <= 20; ++i) {
        pusher.transform().setPosition({0.05f * i, 0.5f, 0});
        steps(1);
    }
    EXPECT_GT(crate.transform().position().x, 1.3f);
}

TEST_F(SleepTest, MovedKinematicPlatformWakesWhatRestsOnIt) {
    SceneObject& lift = box("Lift", {0, 0, 0}, {4, 1, 4});
    RigidBody& liftBody = body(lift, 1, true);
    SceneObject& crate = box("Crate", {0, 1.5f, 0}, {1, 1, 1});
    RigidBody& crateBody = body(crate, 1);
    steps(200);
    ASSERT_TRUE(liftBody.isSleeping());
    ASSERT_TRUE(crateBody.isSleeping()) << "the crate came to rest on the lift";
    const float restY = crate.transform().position().y;
    // The lift rises 50 * 0.02 = 1 unit, one small move before each step, so the crate has to be
    // woken and then carried along. Its height is compared with the measured restY.
    for (int i = 1; i <= 50; ++i) {
        lift.transform().setPosition({0, 0.02f * i, 0});
        steps(1);
    }
    EXPECT_NEAR(crate.transform().position().y, restY + 1.0f, 0.1f) << "carried up, not left behind asleep";
}

TEST_F(SleepTest, KinematicTriggerSwitchedOnOverASleepingBodyReportsIt) {
    ground();
    SceneObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    RigidBody& crateBody = body(crate, 1);
    SceneObject& zone = box("Zone", {0, 1, 0}, {3, 3, 3}, true);
    body(zone, 1, true);
    ContactProbe& probe = zone.add<ContactProbe>();
    // Switched off before the first step, the zone can't report the crate until the crate is
    // asleep. The exact comparison at the end also demands a single report over five steps.
    zone.setActive(false);
    steps(200);
    ASSERT_TRUE(crateBody.isSleeping());
    zone.setActive(true);
    steps(5);
    EXPECT_EQ(probe.triggers, std::vector<std::string>{"Crate"});
}

// Each change is made to a kinematic box that has long been asleep; a ball then rolls at it.
struct FieldCase {
    const char* name;
    // Runs once the box is asleep and only assigns fields or moves it; none of the cases calls
    // wakeUp.
    std::function<void(SceneObject& box)> change;
    bool ballStopped; // the box now stands solid in its way
    bool ballTriggered;
};

TEST_F(SleepTest, FieldsAssignedToASleepingKinematicBodyCount) {
    const FieldCase cases[] = {
        {"unchanged trigger", [](SceneObject&) {}, false, true},
        {"isTrigger off", [](SceneObject& b) { b.get<Collider>()->isTrigger = false; }, true, false},
        {"layer the ball ignores", [](SceneObject& b) { b.setLayer(5); }, false, false},
        {"moved out of the way", [](SceneObject& b) { b.transform().setPosition({10, 0, 0}); }, false, false},
        {"grown solid across the path from aside",
         [](SceneObject& b) {
             // At x = 3 with size 2 the box spans 2 to 4, clear of the ball's path at x = 0. Grown
             // to size 8 it spans -1 to 7 and blocks that path.
             b.transform().setPosition({3, 0, 0});
             b.get<Collider>()->isTrigger = false;
             b.get<Collider>()->size = {8, 2, 2};
         },
         true, false},
    };
    for (const FieldCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        World w;
        PhysicsWorld& p = w.addSystem<PhysicsWorld>();
        CollisionMatrix m;
        // Affects only the case that puts the box on layer 5; in the others this pair of layers
        // never meets.
        m.set(5, 0, false);
        p.setCollisionMatrix(m);
        SceneObject& b = w.create("Box");
        auto& c = b.add<Collider>();
        c.size = {2, 2, 2};
        c.isTrigger = true;
        RigidBody& rb = b.add<RigidBody>();
        rb.isKinematic = true;
        SceneObject& ball = w.create("Ball");
        ball.transform().setPosition({0, 0, -5});
        auto& bc = ball.add<Collider>();
        bc.shape = ColliderShape::Sphere;
        bc.radius = 0.25f;
        RigidBody& ballBody = ball.add<RigidBody>();
        ballBody.useGravity = false;
        ContactProbe& probe = ball.add<ContactProbe>();
        for (int i = 0; i < 10; ++i) w.frame(0.02f);
        ASSERT_TRUE(rb.isSleeping());

        fc.change(b);
        ballBody.setVelocity({0, 0, 5});
        // 100 frames of 0.02 s at speed 5 carry a free ball 10 units, from z = -5 to about 5. A
        // solid box stops it near its face at z = -1, so the sign of z tells the outcomes apart.
        for (int i = 0; i < 100; ++i) w.frame(0.02f);
        EXPECT_EQ(ball.transform().position().z < 0, fc.ballStopped);
        EXPECT_EQ(!probe.triggers.empty(), fc.ballTriggered);
        EXPECT_EQ(!probe.collisions.empty(), fc.ballStopped);
    }
}

TEST_F(SleepTest, KnockedLooseWhileAsleepFalls) {
    ground();
    SceneObject& sign = box("Sign", {0, 3, 0}, {1, 1, 1});
    RigidBody& rb = body(sign, 2, true);
    steps(10);
    ASSERT_TRUE(rb.isSleeping());
    // Clearing the flag is the only change: the sleeping body has to notice it, wake and fall 2.5
    // units to rest on the ground.
    rb.isKinematic = false;
    steps(100);
    EXPECT_NEAR(sign.transform().position().y, 0.5f, 0.02f);
}

TEST_F(SleepTest, ColliderOfAManyPartBodyChangedWhileAsleep) {
    // A kinematic gate of two posts; the right post is widened while the gate sleeps.
    SceneObject& gateObj = world.create("Gate");
    RigidBody& rb = body(gateObj, 1, true);
    box("Left", {-2, 0, 0}, {0.5f, 2, 0.5f}, false, &gateObj);
    SceneObject& right = box("Right", {2, 0, 0}, {0.5f, 2, 0.5f}, false, &gateObj);
    steps(10);
    ASSERT_TRUE(rb.isSleeping());
    // The right post spans x from 1.75 to 2.25 and the query sphere starts at 2.8. Widened to 2.5,
    // the post reaches 3.25 and the same query must find it.
    EXPECT_TRUE(physics.overlapSphere({3, 0, 0}, 0.2f).empty());
    right.get<Collider>()->size = {2.5f, 2, 0.5f};
    steps(1);
    EXPECT_EQ(physics.overlapSphere({3, 0, 0}, 0.2f), std::vector<Collider*>{right.get<Collider>()});
}

// A crate dropped on the triangle ground comes to rest within a second; how soon it then sleeps
// is the world's sleepAfter, and two worlds in one process keep their own.
TEST_F(SleepTest, RestingBodySleepsAfterTheWorldsTimeAtRest) {
    ground();
    RigidBody& crateBody = body(box("Crate", {0, 0.6f, 0}, {1, 1, 1}), 1);
    World other;
    PhysicsWorld& otherPhysics = other.addSystem<PhysicsWorld>();
    EXPECT_FLOAT_EQ(otherPhysics.sleepAfter(), 2.0f) << "Bullet's own time by default";
    physics.setSleepAfter(0.3f);
    int asleepAt = -1;
    for (int i = 1; i <= 200 && asleepAt < 0; ++i) {
        steps(1);
        // If the two worlds shared one rest time, this one's 2 s, or 100 steps, would keep the
        // crate awake past the limit of 60 steps below.
        other.frame(0.02f); // a world that keeps the default steps in between
        if (crateBody.isSleeping()) asleepAt = i;
    }
    ASSERT_GT(asleepAt, 0) << "never fell asleep";
    EXPECT_LE(asleepAt, 60) << "at rest after a short drop, asleep 0.3 s later: well within 1.2 s";
    // 0.3 s is 15 steps of 0.02 s, and the short fall before it only adds to that.
    EXPECT_GE(asleepAt, 15) << "not before it has rested for 0.3 s";

    physics.setSleepAfter(2.0f);
    // Waking the crate starts its rest anew, so the 60 steps that follow fall short of 2 s and the
    // next 60 bring it to 2.4 s.
    crateBody.wakeUp();
    steps(60);
    EXPECT_FALSE(crateBody.isSleeping()) << "with 2 s it is still counting its rest after 1.2 s";
    steps(60);
    EXPECT_TRUE(crateBody.isSleeping());
}

} // namespace
} // namespace zw::test
