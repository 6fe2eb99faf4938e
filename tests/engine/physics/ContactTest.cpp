/*
 * Checks which contact reports reach which objects, and how often. ContactProbe records the names
 * it receives, so a test moves bodies through zones or onto surfaces and then compares whole lists
 * or counts names. A touch must be reported once when it begins, not on every step it lasts, and
 * again after the objects have parted. The later tests change trigger flags, active state and
 * layers while the world exists, and expect the following steps to obey.
 */
#include <algorithm>

#include "PhysicsFixture.h"

namespace zw::test {
namespace {

using ContactTest = PhysicsTest;

// Counts repeats, so a second report of the same object shows up instead of merging with the
// first.
long countOf(const std::vector<std::string>& v, const std::string& name) { return std::count(v.begin(), v.end(), name); }

// A kinematic trigger zone and a dynamic ball moved through it by velocity.
struct Gate {
    // Plain pointers to objects the world holds; a test that destroys one must not use its pointer
    // afterwards.
    SceneObject* zone;
    SceneObject* ball;
    RigidBody* ballBody;
};

class TriggerTest : public PhysicsTest {
protected:
    // The zone spans −1 to 1 on each axis and has no body of its own. The ball starts outside at z
    // −5, without gravity, so it stays put until a test gives it a velocity or position.
    Gate gate() {
        SceneObject& zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        zone.add<ContactProbe>();
        SceneObject& ball = sphere("Ball", {0, 0, -5}, 0.25f);
        ball.add<ContactProbe>();
        RigidBody& rb = body(ball);
        rb.useGravity = false;
        return {&zone, &ball, &rb};
    }
};

TEST_F(TriggerTest, OneEnterPerEntryOnBothSides) {
    Gate g = gate();
    g.ballBody->setVelocity({0, 0, 5});
    // 100 steps at 0.1 units each carry the ball from z −5 to about 5, clear of the zone.
    steps(100); // through the zone and out the far side: 10 units
    EXPECT_EQ(g.zone->get<ContactProbe>()->triggers, std::vector<std::string>{"Ball"});
    EXPECT_EQ(g.ball->get<ContactProbe>()->triggers, std::vector<std::string>{"Zone"});
    EXPECT_TRUE(g.zone->get<ContactProbe>()->collisions.empty()) << "a trigger never reports a collision";
    EXPECT_GT(g.ball->transform().position().z, 4.0f) << "and never pushes";

    g.ballBody->setVelocity({0, 0, -5}); // back through: a second entry
    steps(100);
    // The lists are not cleared between passes, so two entries mean one report for each.
    EXPECT_EQ(countOf(g.zone->get<ContactProbe>()->triggers, "Ball"), 2);
    EXPECT_EQ(countOf(g.ball->get<ContactProbe>()->triggers, "Zone"), 2);
}

TEST_F(TriggerTest, StayingInsideReportsOnce) {
    Gate g = gate();
    // Placed straight inside instead of flying in; this still counts as one entry, and the next 49
    // steps must add nothing.
    g.ball->transform().setPosition({0, 0, 0});
    steps(50);
    EXPECT_EQ(g.zone->get<ContactProbe>()->triggers.size(), 1u);
}

TEST_F(TriggerTest, StaticAgainstStaticReportsNothing) {
    SceneObject& a = box("A", {0, 0, 0}, {2, 2, 2}, true);
    // The boxes overlap from x −0.5 to 1, but neither has a body, so no pair is reported.
    SceneObject& b = box("B", {0.5f, 0, 0}, {2, 2, 2});
    a.add<ContactProbe>();
    b.add<ContactProbe>();
    steps(10);
    EXPECT_TRUE(a.get<ContactProbe>()->triggers.empty());
    EXPECT_TRUE(b.get<ContactProbe>()->triggers.empty());
}

TEST_F(TriggerTest, HooksReachTheBodysObjectFromAChildCollider) {
    // A car body whose collider sits on a child object.
    SceneObject& car = world.create("Car");
    car.transform().setPosition({0, 0, -5});
    auto& carProbe = car.add<ContactProbe>();
    // The body is added before the child that carries the collider, so the shell has to join a
    // body that already exists.
    RigidBody& rb = body(car);
    rb.useGravity = false;
    SceneObject& shell = box("Shell", {0, 0, 0}, {1, 1, 1}, false, &car);
    auto& shellProbe = shell.add<ContactProbe>();
    SceneObject& zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto& zoneProbe = zone.add<ContactProbe>();
    rb.setVelocity({0, 0, 5});
    // Four units bring the car to about z −1, with the front of its shell well inside the zone.
    steps(40);
    // The zone hears the name of the object that owns the collider, not of the body. The zone
    // itself is reported to both the shell and the car.
    EXPECT_EQ(zoneProbe.triggers, std::vector<std::string>{"Shell"});
    EXPECT_EQ(shellProbe.triggers, std::vector<std::string>{"Zone"});
    EXPECT_EQ(carProbe.triggers, std::vector<std::string>{"Zone"});
}

TEST_F(TriggerTest, TriggerSwitchChangesAtRunTime) {
    Gate g = gate();
    g.zone->get<Collider>()->isTrigger = false; // now a solid wall
    g.ballBody->setVelocity({0, 0, 5});
    // Without a wall the ball would get to z 1 in this time, so staying short of −1 means it was
    // stopped.
    steps(60);
    EXPECT_LT(g.ball->transform().position().z, -1.0f) << "stopped by the wall";
    EXPECT_TRUE(g.zone->get<ContactProbe>()->triggers.empty());
    EXPECT_EQ(g.ball->get<ContactProbe>()->collisions, std::vector<std::string>{"Zone"});
}

TEST_F(TriggerTest, SwitchedOffObjectNeitherTriggersNorCollides) {
    Gate g = gate();
    g.zone->setActive(false);
    g.ballBody->setVelocity({0, 0, 5});
    steps(100);
    EXPECT_TRUE(g.zone->get<ContactProbe>()->triggers.empty());
    EXPECT_TRUE(g.ball->get<ContactProbe>()->triggers.empty());

    SceneObject& wall = box("Wall", {0, 0, 10}, {4, 4, 1});
    wall.setActive(false);
    steps(60);
    EXPECT_GT(g.ball->transform().position().z, 11.0f) << "passes where the switched-off wall stands";
    wall.setActive(true);
    // Unhindered, the ball would come back about 6 units in 60 steps; stopping beyond z 10 takes a
    // solid wall.
    g.ballBody->setVelocity({0, 0, -5});
    steps(60);
    EXPECT_GT(g.ball->transform().position().z, 10.0f) << "switched back on, the wall stops it";
    EXPECT_EQ(countOf(g.ball->get<ContactProbe>()->collisions, "Wall"), 1);
}

TEST_F(TriggerTest, DestroyedObjectLeavesTheWorld) {
    Gate g = gate();
    // The step that follows lets the removal settle before the ball moves. From here on the zone's
    // pointer is no longer used.
    world.destroy(*g.zone);
    steps(1);
    g.ballBody->setVelocity({0, 0, 5});
    steps(100);
    EXPECT_TRUE(g.ball->get<ContactProbe>()->triggers.empty());
}

TEST_F(ContactTest, CollisionReportsOncePerTouchWithContactData) {
    ground();
    SceneObject& crate = box("Crate", {0, 2, 0}, {1, 1, 1});
    auto& probe = crate.add<ContactProbe>();
    body(crate, 2);
    steps(100);
    // A failed check ends the test here, before contacts[0] is read from a list that may be empty.
    ASSERT_EQ(probe.collisions, std::vector<std::string>{"Ground"}) << "resting on it stays one touch";
    const Contact& c = probe.contacts[0];
    EXPECT_EQ(c.rigidBody, nullptr) << "the ground is static";
    EXPECT_EQ(c.thisCollider, crate.get<Collider>());
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f) << "from the ground toward the crate";
    // After a fall of 1.5 units the crate lands at about 5.4 units per second, so the speed must
    // be the one from before the impact, not the resting one.
    EXPECT_LT(c.relativeVelocity.y, -3.0f) << "the crate was falling onto it";
    EXPECT_NEAR(c.point.y, 0.0f, 0.05f);

    // At 6 units per second the crate is in the air for about 1.2 s, or 61 steps, so it lands
    // again within the 100.
    crate.get<RigidBody>()->addForce({0, 6, 0}, ForceMode::VelocityChange); // hop and land again
    steps(100);
    EXPECT_EQ(countOf(probe.collisions, "Ground"), 2);
}

TEST_F(ContactTest, LayerPairSwitchedOffNeverCollides) {
    CollisionMatrix m;
    // Turns off this one pair. The ground goes on layer 3 and the ghost on 7, while the solid box
    // on 4 shows that the ground still holds others up.
    m.set(3, 7, false);
    physics.setCollisionMatrix(m);
    SceneObject& g = ground();
    g.setLayer(3);
    SceneObject& ghost = box("Ghost", {0, 2, 0}, {1, 1, 1});
    ghost.setLayer(7);
    auto& probe = ghost.add<ContactProbe>();
    body(ghost);
    SceneObject& solid = box("Solid", {3, 2, 0}, {1, 1, 1});
    solid.setLayer(4);
    body(solid);
    steps(100);
    // Two seconds of free fall cover nearly 20 units, so the ghost ends far below this bound.
    EXPECT_LT(ghost.transform().position().y, -5.0f) << "falls through the ground";
    EXPECT_TRUE(probe.collisions.empty());
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.02f) << "other layers still land";
}

TEST_F(ContactTest, LayerChangedAtRunTimeTakesEffect) {
    CollisionMatrix m;
    // The test never sets the ground's layer, so it counts on the ground being in layer 0.
    m.set(0, 10, false);
    physics.setCollisionMatrix(m);
    ground();
    SceneObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    body(crate);
    steps(50);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    // The crate is already at rest on the ground here, so the change has to end an existing
    // contact and set the body falling. One second of free fall takes it to about y −4.4.
    crate.setLayer(10);
    steps(50);
    EXPECT_LT(crate.transform().position().y, -1.0f);
}

} // namespace
} // namespace zw::test
