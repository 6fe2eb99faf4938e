#include <cmath>

#include "PhysicsFixture.h"

namespace zw::test {
namespace {

constexpr float kMass = 1200, kRadius = 0.35f, kTravel = 0.3f;

struct Car {
    SceneObject* root = nullptr;
    RigidBody* rb = nullptr;
    PhysicsWheel* wheel[4] = {}; // front left, front right, rear left, rear right
    void motor(float t) { wheel[2]->motorTorque = wheel[3]->motorTorque = t; }
    void brake(float t) {
        for (auto* w : wheel) w->brakeTorque = t;
    }
    void steer(float deg) { wheel[0]->steerAngle = wheel[1]->steerAngle = deg; }
    Vec3 velocity() const { return rb->velocity(); }
};

class WheelTest : public PhysicsTest {
protected:
    // A 1,200 kg car: one box shell, four wheels mounted at the body's origin height.
    Car car(float sidewaysStiffness = 1) {
        ground(50, 400);
        Car c;
        c.root = &world.create("Car");
        c.root->transform().setPosition({0, 0.6f, 0});
        box("Shell", {0, 0.5f, 0}, {1.6f, 0.4f, 3.8f}, false, c.root);
        const Vec3 mounts[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            SceneObject& w = world.create("Wheel" + std::to_string(i), c.root);
            w.transform().setLocalPosition(mounts[i]);
            auto& pw = w.add<PhysicsWheel>();
            pw.radius = kRadius;
            pw.suspensionDistance = kTravel;
            pw.sidewaysFriction.stiffness = sidewaysStiffness;
            c.wheel[i] = &pw;
        }
        c.rb = &body(*c.root, kMass);
        return c;
    }
    // Spring load per wheel is m·g/4; the spring is relaxed at target × travel.
    static float restTravel() { return 0.5f * kTravel - kMass * 9.81f / 4 / 35000.0f; }
};

TEST_F(WheelTest, DefaultsMatchTheCarTuning) {
    PhysicsWheel w;
    EXPECT_EQ(w.suspensionSpring.spring, 35000);
    EXPECT_EQ(w.suspensionSpring.damper, 4500);
    EXPECT_EQ(w.suspensionSpring.targetPosition, 0.5f);
    EXPECT_EQ(w.mass, 20);
    EXPECT_EQ(w.forwardFriction.extremumSlip, 0.4f);
    EXPECT_EQ(w.forwardFriction.asymptoteValue, 0.5f);
    EXPECT_EQ(w.sidewaysFriction.extremumSlip, 0.2f);
    EXPECT_EQ(w.sidewaysFriction.asymptoteSlip, 0.5f);
    EXPECT_EQ(w.sidewaysFriction.asymptoteValue, 0.75f);
    EXPECT_EQ(w.sidewaysFriction.stiffness, 1);
}

TEST(FrictionCurveTest, RisesPeaksAndFallsToItsAsymptote) {
    FrictionCurve c; // 0.4/1, 0.8/0.5
    struct Case { float slip, value; };
    const Case cases[] = {{0, 0}, {0.2f, 0.5f}, {0.4f, 1}, {-0.4f, 1}, {0.6f, 0.75f}, {0.8f, 0.5f}, {3, 0.5f}};
    for (const Case& k : cases) EXPECT_NEAR(c.evaluate(k.slip), k.value, 1e-5f) << k.slip;
    c.stiffness = 0.5f;
    EXPECT_NEAR(c.evaluate(0.4f), 0.5f, 1e-5f);
    EXPECT_NEAR(c.available(0.1f), 0.5f, 1e-5f) << "below the extremum the tyre holds with its peak";
}

TEST_F(WheelTest, SettlesLevelAtTheSpringsCompression) {
    Car c = car();
    steps(200);
    // The spring alone carries the car at rest: travel = target·distance − m·g/(4·k) ≈ 0.0659.
    // 5 mm is 6 % of the 84 mm the load compresses the spring: a wrong rate, target or load
    // share is far outside it; the damper's settling and solver noise are far inside it.
    for (auto* w : c.wheel) {
        EXPECT_TRUE(w->grounded());
        EXPECT_NEAR(w->travel(), restTravel(), 0.005f);
        EXPECT_NEAR(w->groundHit().force, kMass * 9.81f / 4, kMass * 9.81f / 4 * 0.03f);
        EXPECT_NEAR(w->groundHit().normal.y, 1.0f, 1e-4f);
        EXPECT_EQ(w->groundHit().collider->object().name(), "Ground");
    }
    EXPECT_NEAR(c.root->transform().position().y, kRadius + restTravel(), 0.005f);
    EXPECT_GT(Vec3::dot(c.root->transform().up(), Vec3::up()), std::cos(0.5f * kDeg2Rad)) << "level";
    EXPECT_LT(c.velocity().magnitude(), 0.01f);
}

TEST_F(WheelTest, AcceleratesAlongItsForwardAxisUnderMotorTorque) {
    Car c = car();
    steps(100);
    c.motor(600);
    steps(100); // 2 s
    const Vec3 v = c.velocity();
    // Two wheels × 600 N·m / 0.35 m ≈ 3,430 N on 1,200 kg: at most 5.7 units/s after 2 s.
    EXPECT_GT(v.z, 4.0f);
    EXPECT_LT(v.z, 5.8f);
    EXPECT_NEAR(v.x, 0.0f, 0.05f);
    EXPECT_NEAR(c.root->transform().forward().x, 0.0f, 0.01f) << "runs straight";
    // An undriven wheel rolls with the ground: rpm = v / (2π r) · 60.
    EXPECT_NEAR(c.wheel[0]->rpm(), v.z / (2 * kPi * kRadius) * 60, 0.05f * v.z / (2 * kPi * kRadius) * 60);
    EXPECT_GT(c.wheel[0]->groundHit().forwardDir.z, 0.99f);
    EXPECT_GT(c.wheel[2]->groundHit().forwardSlip, 0.0f) << "a driven wheel turns a little faster than the ground";
}

TEST_F(WheelTest, StopsUnderBrakeTorqueAndStaysStopped) {
    Car c = car();
    steps(50);
    c.motor(600);
    steps(100);
    ASSERT_GT(c.velocity().z, 4.0f);
    c.motor(0);
    c.brake(1500);
    steps(150);
    EXPECT_LT(c.velocity().magnitude(), 0.02f);
    const float z = c.root->transform().position().z;
    steps(100);
    EXPECT_NEAR(c.root->transform().position().z, z, 0.01f) << "held, no creeping";
    EXPECT_EQ(c.wheel[2]->rpm(), 0.0f);

    c.brake(INFINITY); // a locked wheel is fine too
    c.rb->setVelocity({0, 0, 5});
    steps(150);
    EXPECT_LT(c.velocity().magnitude(), 0.02f);
}

TEST_F(WheelTest, TurnsUnderASteerAngle) {
    Car c = car();
    steps(50);
    c.motor(400);
    c.steer(20); // + turns right
    steps(150);
    EXPECT_GT(c.root->transform().position().x, 1.0f);
    const float yaw = c.root->transform().eulerAngles().y;
    EXPECT_GT(yaw, 10.0f);
    EXPECT_LT(yaw, 180.0f);
    c.steer(-20); // and back left
    steps(50);
    EXPECT_LT(c.root->transform().eulerAngles().y, yaw - 5);
    EXPECT_GT(Vec3::dot(c.root->transform().up(), Vec3::up()), 0.99f) << "stays on its wheels";
}

TEST_F(WheelTest, LowerSidewaysStiffnessGripsLess) {
    // The same car thrown sideways at 4 units/s, first with full stiffness, then with a tenth.
    Car c = car();
    float slide[2];
    const float stiffness[2] = {1.0f, 0.1f};
    for (int i = 0; i < 2; ++i) {
        for (auto* w : c.wheel) w->sidewaysFriction.stiffness = stiffness[i];
        steps(100);
        c.rb->setVelocity({4, 0, 0});
        steps(10);
        slide[i] = c.velocity().x;
        EXPECT_GT(c.wheel[0]->groundHit().sidewaysSlip, 0.5f) << "sliding to its right";
    }
    // At asymptote grip 0.75·g the car sheds ~1.5 units/s in 0.2 s; at a tenth, ~0.15.
    EXPECT_LT(slide[0], 3.0f);
    EXPECT_GT(slide[1], 3.6f);
}

TEST_F(WheelTest, WorldPoseFollowsSuspensionTravel) {
    Car c = car();
    steps(200);
    PhysicsWheel& w = *c.wheel[1];
    const Vec3 mount = w.transform().position();
    WheelPose p = w.worldPose();
    EXPECT_NEAR(p.position.y, mount.y - w.travel(), 1e-4f);
    EXPECT_NEAR(p.position.y, kRadius, 0.005f) << "the wheel stands on the ground";

    w.steerAngle = 30;
    p = w.worldPose();
    const Vec3 f = p.rotation * Vec3::forward();
    EXPECT_NEAR(f.x, std::sin(30 * kDeg2Rad), 1e-3f) << "steer turns the pose about up";

    // Lifted clear of the ground, the wheel hangs at full travel and reports no contact.
    c.root->transform().setPosition({0, 5, 0});
    c.rb->setVelocity({});
    steps(1);
    EXPECT_FALSE(w.grounded());
    EXPECT_EQ(w.groundHit().normal, Vec3{});
    EXPECT_FALSE(w.groundHit().collider);
    p = w.worldPose();
    EXPECT_NEAR((w.transform().position() - p.position).magnitude(), kTravel, 1e-4f);
}

// A wheel on a light loose plank drives it with impulses solved for both sides: the plank is
// pushed about, never flung or spun up from one step to the next (the wheel once solved for
// the car alone and gave the plank all of it).
TEST_F(WheelTest, APlankUnderADrivenWheelIsPushedNotFlung) {
    Car c = car();
    SceneObject& plank = box("Plank", {-0.8f, 0.04f, -1.3f}, {0.9f, 0.08f, 0.7f});
    RigidBody& rb = body(plank, 3);
    float fastest = 0, fastestTurn = 0, fastestRim = 0;
    auto watch = [&](int n) {
        for (int i = 0; i < n; ++i) {
            steps(1);
            fastest = std::max(fastest, rb.velocity().magnitude());
            fastestTurn = std::max(fastestTurn, rb.angularVelocity().magnitude());
            fastestRim = std::max(fastestRim, std::fabs(c.wheel[2]->rpm()) * 2 * kPi * kRadius / 60);
        }
    };
    watch(50); // the car settles with one wheel on the plank
    EXPECT_LT(fastest, 0.5f);
    EXPECT_LT(fastestTurn, 1.0f);
    ASSERT_TRUE(c.wheel[2]->grounded());
    ASSERT_NE(c.wheel[2]->groundHit().collider, nullptr);
    ASSERT_EQ(c.wheel[2]->groundHit().collider->object().name(), "Plank");
    c.motor(600);
    watch(100);
    // Spat out backwards, at most as fast as the wheel's rim turns; a plank spun up by its own
    // reaction ran to hundreds of units and radians a second within a few steps.
    EXPECT_LT(fastest, fastestRim + 1.0f);
    EXPECT_LT(fastestTurn, 40.0f);
    EXPECT_GT(c.velocity().z, 1.0f) << "the car still drives off";
}

TEST_F(WheelTest, WheelRaysIgnoreTriggersAndTheirOwnCar) {
    Car c = car();
    box("Zone", {0, 0.2f, 0}, {10, 0.2f, 10}, true); // a trigger pad under the car
    steps(200);
    EXPECT_NEAR(c.wheel[0]->travel(), restTravel(), 0.005f);
    EXPECT_EQ(c.wheel[0]->groundHit().collider->object().name(), "Ground");
}

} // namespace
} // namespace zw::test
