/*
 * Runs rigid bodies through the physics step and checks where they end up: falling and resting,
 * forces, drag, kinematic control, colliders joining a body, and switching objects off and on. A
 * test sets up objects, advances time with steps or World::frame, then reads the Transform or the
 * velocity, because forces and poses take effect only in a step. One step is 0.02 s, so 50 steps
 * make a second. Tolerances leave room for solver and stepping error.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace zw::test {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, DroppedBoxComesToRestOnTheGround) {
    ground();
    SceneObject& b = box("Crate", {0, 3, 0}, {1, 1, 1});
    RigidBody& rb = body(b, 10);
    // Three seconds. The fall of 2.5 units takes about 0.71 s, or 36 steps, and the rest is time
    // to settle.
    steps(150);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f); // half its height above the ground top
    EXPECT_LT(rb.velocity().magnitude(), 0.05f);
    // The two up vectors still agree, so the box has not tipped over.
    EXPECT_NEAR(Vec3::dot(b.transform().up(), Vec3::up()), 1.0f, 1e-3f);
}

TEST_F(BodyTest, ForceModesChangeVelocityByTheirRule) {
    // mass 4 kg, no gravity, one step of 0.02 s.
    struct Case { ForceMode mode; Vec3 input; Vec3 expected; };
    const Case cases[] = {
        {ForceMode::Force, {100, 0, 0}, {100 / 4.0f * 0.02f, 0, 0}},  // F/m·Δt
        {ForceMode::Acceleration, {10, 0, 0}, {10 * 0.02f, 0, 0}},    // a·Δt
        {ForceMode::Impulse, {8, 0, 0}, {8 / 4.0f, 0, 0}},            // J/m
        {ForceMode::VelocityChange, {0, 0, 3}, {0, 0, 3}},            // Δv
    };
    for (const Case& c : cases) {
        // A new world for each case, so no velocity carries over from the mode before.
        World w;
        w.addSystem<PhysicsWorld>();
        SceneObject& o = w.create("Body");
        o.add<Collider>();
        auto& rb = o.add<RigidBody>();
        rb.mass = 4;
        rb.useGravity = false;
        // Drag on rotation is switched off as well, leaving the applied force as the thing under
        // test.
        rb.angularDrag = 0;
        rb.addForce(c.input, c.mode);
        EXPECT_EQ(rb.velocity(), Vec3{}) << "forces wait for the step";
        w.frame(0.02f);
        const Vec3 v = rb.velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << static_cast<int>(c.mode);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << static_cast<int>(c.mode);
        // A force still pending would add its change again, for instance another 0.5 in the Force
        // case.
        w.frame(0.02f); // cleared after the step it applied in
        EXPECT_NEAR((rb.velocity() - v).magnitude(), 0.0f, 1e-5f) << static_cast<int>(c.mode);
    }
}

TEST_F(BodyTest, ForcesAddedBetweenStepsAccumulate) {
    SceneObject& o = box("Body", {0, 0, 0}, {1, 1, 1});
    RigidBody& rb = body(o, 2);
    rb.useGravity = false;
    rb.addForce({0, 0, 1}, ForceMode::Impulse);
    rb.addForce({0, 0, 1}, ForceMode::Impulse);
    rb.addForce({0, 0, 2}, ForceMode::VelocityChange);
    steps(1);
    // The two impulses share the mass of 2 and give 1; the velocity change ignores mass and adds
    // 2, for a total of 3.
    EXPECT_NEAR(rb.velocity().z, 2 / 2.0f + 2, 1e-4f);
}

TEST_F(BodyTest, ForceAtAnOffsetPointAlsoTurns) {
    SceneObject& o = box("Body", {0, 0, 0}, {1, 1, 1});
    RigidBody& rb = body(o, 1);
    rb.useGravity = false;
    rb.angularDrag = 0;
    rb.addForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse); // push +z at the +x side
    steps(1);
    EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-4f);
    // r × J = (1,0,0) × (0,0,1) = (0,-1,0): the +x side moves toward +z, a turn about −y.
    EXPECT_LT(rb.angularVelocity().y, -0.1f);
    EXPECT_NEAR(rb.angularVelocity().x, 0.0f, 1e-4f);
}

TEST_F(BodyTest, DragDividesVelocityEachStep) {
    SceneObject& o = box("Body", {0, 0, 0}, {1, 1, 1});
    RigidBody& rb = body(o, 1);
    rb.useGravity = false;
    rb.drag = 2;
    rb.setVelocity({10, 0, 0});
    steps(10);
    // Each step divides the speed by 1 + 2·0.02 = 1.04, so ten steps leave 10 / 1.480, about 6.76.
    EXPECT_NEAR(rb.velocity().x, 10 / std::pow(1 + 2 * 0.02f, 10.0f), 1e-3f);
    EXPECT_NEAR(o.transform().position().y, 0.0f, 1e-5f) << "no gravity";
}

TEST_F(BodyTest, GravitySwitchAndPoseWrittenBack) {
    SceneObject& a = box("Falls", {0, 10, 0}, {1, 1, 1});
    SceneObject& b = box("Floats", {5, 10, 0}, {1, 1, 1});
    body(a);
    body(b).useGravity = false;
    steps(50); // one second: y = 10 − ½·9.81·t² ≈ 5.1
    // Stepping does not match the exact curve: adding to the speed before moving gives a drop of
    // about 5.00 after 50 steps instead of 4.905. The tolerance allows for that.
    EXPECT_NEAR(a.transform().position().y, 10 - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(b.transform().position().y, 10.0f, 1e-4f);
}

TEST_F(BodyTest, KinematicSwitchAtRunTime) {
    ground();
    SceneObject& o = box("Limb", {0, 5, 0}, {1, 1, 1});
    RigidBody& rb = body(o, 1, true);
    steps(30);
    EXPECT_NEAR(o.transform().position().y, 5.0f, 1e-5f) << "kinematic bodies do not fall";
    // While kinematic, the Transform drives the body. Once dynamic, the step writes the body's
    // pose back to the Transform.
    o.transform().setPosition({0, 4, 0});
    steps(1);
    EXPECT_NEAR(o.transform().position().y, 4.0f, 1e-5f) << "moved by its Transform";
    // Setting the flag is enough; the following steps pick it up and gravity takes over.
    rb.isKinematic = false;
    steps(100);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.02f) << "falls and lands once dynamic";
}

TEST_F(BodyTest, KinematicBodyPushesADynamicOne) {
    SceneObject& pusher = box("Pusher", {0, 0.5f, 0}, {1, 1, 1});
    body(pusher, 1, true);
    SceneObject& crate = box("Crate", {1.2f, 0.5f, 0}, {1, 1, 1});
    body(crate, 1).useGravity = false;
    // The faces start 0.2 apart and the pusher moves 0.05 a step, so it reaches the crate after
    // four steps and pushes for the rest. It ends with its face at x 1.5, past where the crate's
    // centre began.
    for (int i = 1; i <= 20; ++i) {
        pusher.transform().setPosition({0.05f * i, 0.5f, 0});
        steps(1);
    }
    EXPECT_GT(crate.transform().position().x, 1.3f);
}

TEST_F(BodyTest, BodyAddedAtRunTimeTakesTheObjectsColliders) {
    ground();
    // A fence panel with a second panel as a child, standing in the air until knocked loose.
    SceneObject& fence = box("Fence", {0, 1.5f, 0}, {2, 1, 0.2f});
    SceneObject& panel = box("Panel", {0, 0, 1}, {2, 1, 0.2f}, false, &fence);
    steps(20);
    EXPECT_NEAR(fence.transform().position().y, 1.5f, 1e-5f);
    // Without a body on the object or its parent, the collider is static and has nothing attached.
    EXPECT_EQ(panel.get<Collider>()->attachedRigidbody(), nullptr);
    RigidBody& rb = body(fence, 5);
    // The child's collider reports the new body at once, before any step has run.
    EXPECT_EQ(panel.get<Collider>()->attachedRigidbody(), &rb);
    // Taken before the next step, while both static colliders still count as separate objects;
    // stepping then merges them into one.
    const std::size_t objects = physics.objectCount();
    steps(150);
    EXPECT_EQ(physics.objectCount(), objects - 2 + 1) << "two static colliders became one body";
    EXPECT_NEAR(fence.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(panel.transform().position().y, 0.5f, 0.03f) << "the child falls with it";
}

TEST_F(BodyTest, CentreOfMassShiftsTheBalance) {
    ground();
    // A long plank on a narrow support: with its centre of mass out past the support, it tips.
    SceneObject& support = box("Support", {0, 0.5f, 0}, {0.2f, 1, 1});
    (void)support;
    // The plank's underside starts level with the support's top at y 1.0. The support reaches only
    // from x −0.1 to 0.1.
    SceneObject& plank = box("Plank", {0.5f, 1.05f, 0}, {2, 0.1f, 0.5f});
    RigidBody& rb = body(plank, 1);
    rb.centerOfMass = {0.8f, 0, 0}; // world x 1.3, well past the support
    steps(100);
    EXPECT_LT(plank.transform().position().y, 0.9f);
    // The world position must follow the plank's pose after it has tipped, not stay where it was
    // set.
    EXPECT_NEAR(rb.worldCenterOfMass().x - plank.transform().toWorldPoint({0.8f, 0, 0}).x, 0.0f, 1e-3f);
}

TEST_F(BodyTest, FastBodyDoesNotTunnelThroughAThinWall) {
    box("Wall", {0, 0, 10}, {4, 4, 0.1f});
    SceneObject& ball = sphere("Ball", {0, 0, 0}, 0.1f);
    RigidBody& rb = body(ball, 1);
    rb.useGravity = false;
    // Checked only at the end of each step, the ball would go from z 6 to 12 and miss the wall,
    // which spans 9.95 to 10.05.
    rb.setVelocity({0, 0, 300}); // 6 units per step, far more than the wall's thickness
    steps(10);
    EXPECT_LT(ball.transform().position().z, 10.0f);
}

TEST_F(BodyTest, SwitchedOffBodyLeavesAndReturns) {
    ground();
    SceneObject& o = box("Crate", {0, 3, 0}, {1, 1, 1});
    body(o);
    steps(1);
    const std::size_t inWorld = physics.objectCount();
    o.setActive(false);
    // The object leaves the physics world inside setActive, with no step in between.
    EXPECT_EQ(physics.objectCount(), inWorld - 1);
    steps(20);
    // The bound sits just under 3 because the one step before switching off already moved the
    // crate down slightly.
    EXPECT_GT(o.transform().position().y, 2.9f) << "does not fall while off";
    o.setActive(true);
    steps(150);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.02f);
}

} // namespace
} // namespace zw::test
