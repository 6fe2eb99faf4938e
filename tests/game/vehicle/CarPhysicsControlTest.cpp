// The car simulation's per-frame rules, on the smallest car that shows each one: a box on four
// ray-cast wheels (VehicleFixture::miniCar), or the real A-Class where the case needs its nozzles.
// Frames of 0.02 s give exactly one physics step per frame, so a force added in one frame's
// update shows in the body's velocity after the next frame.
#include <cmath>
#include <limits>
#include <vector>

#include "VehicleFixture.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleEffect.h"
#include "engine/sound/SoundSource.h"

namespace vehicle_test {
namespace {

constexpr float kStep = 0.02f;

class CarPhysicsTest : public VehicleTest {
protected:
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.frame(kStep);
    }
    // A car held in the air: no gravity, nothing under its wheels.
    MiniCar floatingCar() {
        physics.setGravity({0, 0, 0});
        return miniCar({0, 50, 0});
    }
};

// ---- drive value --------------------------------------------------------------------------

TEST_F(CarPhysicsTest, DriveValueClimbsByDeltaThenAlternatesAboveTheFullValue) {
    ground();
    MiniCar car = miniCar();
    car.sim->controlIsActive = true;
    car.sim->motorTorque = 500;
    steps(1); // start: deltaTorque = 50
    EXPECT_FLOAT_EQ(car.sim->deltaTorque, 50);
    car.in->MOBILE_BUTTON_isGas = true;
    const float expected[] = {50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 500, 550, 500};
    for (float want : expected) {
        steps(1);
        EXPECT_FLOAT_EQ(car.sim->currentTorque, want);
    }
    // The driven (rear) wheels get the drive value / 100 × frame time; the others none.
    EXPECT_FLOAT_EQ(car.wheels[2]->motorTorque, 500.0f / 100 * kStep);
    EXPECT_FLOAT_EQ(car.wheels[0]->motorTorque, 0);

    // Gas to reverse keeps the climbed value and drives backwards; letting go drops it at once.
    car.in->MOBILE_BUTTON_isGas = false;
    car.in->MOBILE_BUTTON_isBrake = true;
    steps(1);
    EXPECT_FLOAT_EQ(car.sim->currentTorque, 550);
    EXPECT_FLOAT_EQ(car.wheels[2]->motorTorque, -550.0f / 100 * kStep);
    car.in->MOBILE_BUTTON_isBrake = false;
    steps(1);
    EXPECT_FLOAT_EQ(car.sim->currentTorque, 0);
    EXPECT_FLOAT_EQ(car.wheels[2]->motorTorque, 0);
}

// Held keys reach the simulation in the frame they are pressed, whichever of the two components
// comes first on the car: the two cars below, one per order, drive frame for frame alike.
TEST_F(CarPhysicsTest, KeysReachTheSimulationInTheSameFrameWhateverTheComponentOrder) {
    ground();
    MiniCar usual = miniCar({-10, 0.05f, 0});
    MiniCar swapped = miniCar({10, 0.05f, 0}, true);
    for (MiniCar* car : {&usual, &swapped}) car->sim->controlIsActive = true;
    steps(1);
    keys->hold(zw::Key::Up);
    steps(1);
    // Pressed this frame: both have taken the first ramp step already.
    EXPECT_FLOAT_EQ(usual.sim->currentTorque, usual.sim->deltaTorque);
    EXPECT_FLOAT_EQ(swapped.sim->currentTorque, swapped.sim->deltaTorque);
    for (int i = 0; i < 40; ++i) {
        steps(1);
        ASSERT_FLOAT_EQ(swapped.sim->currentTorque, usual.sim->currentTorque) << "frame " << i;
    }
    keys->release(zw::Key::Up);
    steps(1);
    EXPECT_FLOAT_EQ(usual.sim->currentTorque, 0);
    EXPECT_FLOAT_EQ(swapped.sim->currentTorque, 0);
    EXPECT_NEAR(swapped.body->velocity().z, usual.body->velocity().z, 1e-4f);
    EXPECT_GT(usual.body->velocity().z, 1.0f);
}

TEST_F(CarPhysicsTest, GasWinsOverReverseAndReverseNeverUsesTheWheelBrakes) {
    ground();
    MiniCar car = miniCar();
    car.sim->controlIsActive = true;
    car.in->MOBILE_BUTTON_isGas = true;
    car.in->MOBILE_BUTTON_isBrake = true;
    steps(30);
    EXPECT_GT(car.wheels[2]->motorTorque, 0);
    EXPECT_GT(car.body->velocity().z, 0.5f);
    car.in->MOBILE_BUTTON_isGas = false;
    steps(30);
    EXPECT_LT(car.wheels[2]->motorTorque, 0);
    for (auto* w : car.wheels) EXPECT_EQ(w->brakeTorque, 0);
}

TEST_F(CarPhysicsTest, DriveAboveMaxVelocityPullsBack) {
    // Two identical cars rolling at 30 with a limit of 20: the one on the gas slows faster.
    ground(-100, 3000);
    MiniCar coasting = miniCar({-20, 0.05f, 0});
    MiniCar driven = miniCar({20, 0.05f, 0});
    for (MiniCar* c : {&coasting, &driven}) c->sim->controlIsActive = true;
    steps(40); // settle on the springs
    for (MiniCar* c : {&coasting, &driven}) c->body->setVelocity({0, 0, 30});
    driven.in->MOBILE_BUTTON_isGas = true;
    steps(30);
    EXPECT_LT(driven.body->velocity().z, coasting.body->velocity().z - 0.5f);
    EXPECT_GT(driven.body->velocity().z, 20.0f);
}

// ---- steering -----------------------------------------------------------------------------

struct SteeringCase {
    const char* name;
    float forwardVelocity;
    std::vector<float> targets;  // ApplySteering arguments, one call each
    std::vector<float> expected; // steeringAngleCurrent after each call
};

class SteeringTest : public CarPhysicsTest, public ::testing::WithParamInterface<SteeringCase> {};

// maxVelocity 20 → speedForSlowMovement 10; steeringAngle 20, steeringRate 0.5 → 40°/s at speed.
TEST_P(SteeringTest, AngleFollowsTheRules) {
    const SteeringCase& c = GetParam();
    MiniCar car = floatingCar();
    steps(1);
    ASSERT_FLOAT_EQ(car.sim->speedForSlowMovement, 10);
    car.body->setVelocity({0, 0, c.forwardVelocity});
    for (std::size_t i = 0; i < c.targets.size(); ++i) {
        car.sim->ApplySteering(c.targets[i]);
        EXPECT_NEAR(car.sim->getSteeringAngleCurrent(), c.expected[i], 1e-3f) << "call " << i;
        EXPECT_NEAR(car.wheels[0]->steerAngle, c.expected[i], 1e-3f);
        EXPECT_NEAR(car.wheels[2]->steerAngle, 0, 1e-6f) << "rear wheels are not steered";
    }
}

const float kAtSpeedStep = 20.0f / 0.5f * kStep; // 0.8 degrees per frame

INSTANTIATE_TEST_SUITE_P(
    Cases, SteeringTest,
    ::testing::Values(
        SteeringCase{"StandstillFullLockAtOnce", 0, {-20, 20, 0}, {-45, 45, 0}},
        // 45 − (45 − 20) × 5 / 10 = 32.5
        SteeringCase{"SlowBandBlendsWithSpeed", 5, {20, -20, 0}, {32.5f, -32.5f, 0}},
        SteeringCase{"SlowBandEdgeIsTheTarget", 9.999f, {20}, {20.0025f}},
        SteeringCase{"AtSpeedSwingsAtTheRate", 15, {20, 20, 20}, {kAtSpeedStep, 2 * kAtSpeedStep, 3 * kAtSpeedStep}},
        SteeringCase{"ReleaseAtSpeedIsZeroAtOnce", 15, {20, 20, 0}, {kAtSpeedStep, 2 * kAtSpeedStep, 0}},
        // A reversed target swings back at the rate: 0.8 down to 0, then up again.
        SteeringCase{"AtSpeedReversalSwingsBackAtTheRate", 15, {20, -20, 20}, {kAtSpeedStep, 0, kAtSpeedStep}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarPhysicsTest, AtSpeedTheAngleOvershootsOnceThenSnapsToTheTarget) {
    MiniCar car = floatingCar();
    steps(1);
    car.body->setVelocity({0, 0, 15});
    int calls = 0;
    while (car.sim->getSteeringAngleCurrent() <= 20 && calls < 100) {
        car.sim->ApplySteering(20);
        ++calls;
    }
    EXPECT_EQ(calls, 26); // 25 × 0.8 = 20 is not past it; the 26th call is
    car.sim->ApplySteering(20);
    EXPECT_FLOAT_EQ(car.sim->getSteeringAngleCurrent(), 20);
    car.sim->ApplySteering(-20); // a reversed target snaps only when smaller in size
    EXPECT_NEAR(car.sim->getSteeringAngleCurrent(), 20 - kAtSpeedStep, 1e-4f);
}

TEST_F(CarPhysicsTest, BodyTurnsOnlyAboveForwardVelocity2AndFourTimesStrongerAirborne) {
    ground(-100, 100);
    MiniCar onGround = miniCar({-10, 0.05f, 0});
    MiniCar inAir = miniCar({10, 30, 0}); // falls, far above the ground
    steps(40);
    ASSERT_TRUE(onGround.sim->getIsGrounded());
    ASSERT_FALSE(inAir.sim->getIsGrounded());
    auto yawTurn = [&](MiniCar& c, float v) {
        c.body->setVelocity({0, 0, v});
        const float before = c.root->transform().eulerAngles().y;
        c.sim->ApplySteering(20);
        return zw::deltaAngle(before, c.root->transform().eulerAngles().y);
    };
    // Slow band at 5: the angle is 32.5; the turn is 32.5 × k × frame time.
    EXPECT_NEAR(yawTurn(onGround, 5), 32.5f * 0.5f * kStep, 1e-3f);
    EXPECT_NEAR(yawTurn(inAir, 5), 32.5f * 2.0f * kStep, 1e-3f);
    EXPECT_NEAR(yawTurn(onGround, 1.9f), 0, 1e-5f);
    EXPECT_NEAR(yawTurn(inAir, -5), 0, 1e-5f) << "no turn while reversing";
}

// ---- attitude -----------------------------------------------------------------------------

struct AngleCase {
    float angle, min, max, expected;
};
class LimitAngleTest : public ::testing::TestWithParam<AngleCase> {};
TEST_P(LimitAngleTest, ClampsAsRead) {
    const AngleCase& c = GetParam();
    EXPECT_FLOAT_EQ(CarPhysicsControl::LimitAngle(c.angle, c.min, c.max), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Angles, LimitAngleTest,
                         ::testing::Values(AngleCase{50, -45, 45, 45}, AngleCase{300, -45, 45, -45},
                                           AngleCase{320, -45, 45, 320}, AngleCase{10, -45, 45, 10},
                                           AngleCase{20, -30, 15, 15}, AngleCase{335, -30, 15, 335},
                                           AngleCase{320, -30, 15, -30}, AngleCase{200, -10, 10, -10},
                                           AngleCase{180, -10, 10, 180}, AngleCase{0, -10, 10, 0},
                                           AngleCase{359, -10, 10, 359}));

TEST_F(CarPhysicsTest, AttitudeLimitWritesTheClampedAnglesBack) {
    MiniCar car = floatingCar();
    steps(1);
    car.root->transform().setEulerAngles({20, 300, 200});
    steps(1);
    const zw::Vec3 e = car.root->transform().eulerAngles();
    EXPECT_NEAR(zw::deltaAngle(0, e.x), 15, 0.01f);
    EXPECT_NEAR(zw::deltaAngle(0, e.y), -45, 0.01f);
    EXPECT_NEAR(e.y, 315, 0.01f);
    EXPECT_NEAR(zw::deltaAngle(0, e.z), -10, 0.01f);
}

// ---- anti-roll ----------------------------------------------------------------------------

// Anti-roll alone: no gravity, springs and tyres without force, and a static pad under each
// wheel at a chosen depth so its travel is known. The roll rate after one step shows the
// torque; the vertical speed shows a force that is not balanced across an axle.
class AntiRollTest : public CarPhysicsTest {
protected:
    AntiRollTest() { physics.setGravity({0, 0, 0}); }
    // A car at x whose wheels stand at these travels (0 compressed … 1 extended; < 0: no pad).
    MiniCar carOnPads(float x, float fl, float fr, float rl, float rr) {
        MiniCar c = miniCar({x, 0, 0});
        for (auto* w : c.wheels) {
            w->suspensionSpring.spring = 0;
            w->suspensionSpring.damper = 0;
            w->sidewaysFriction.stiffness = 0;
            w->forwardFriction.stiffness = 0;
        }
        c.sim->AntiRoll = 10000;
        const float travels[4] = {fl, fr, rl, rr};
        for (int i = 0; i < 4; ++i) {
            if (travels[i] < 0) continue;
            zw::PhysicsWheel* w = c.wheels[i];
            const zw::Vec3 mount = w->transform().position();
            const float top = mount.y - w->radius - travels[i] * w->suspensionDistance;
            zw::SceneObject& p = world.create("Pad");
            p.transform().setPosition({mount.x, top - 0.5f, mount.z});
            p.add<zw::Collider>().size = {0.3f, 1, 0.3f};
        }
        return c;
    }
    // Starts the cars, clears what the first frame did, and applies exactly one update's forces.
    void oneUpdate(std::initializer_list<MiniCar*> cars) {
        steps(1);
        for (MiniCar* c : cars) {
            c->body->setVelocity({});
            c->body->setAngularVelocity({});
        }
        steps(1);
    }
};

TEST_F(AntiRollTest, EachAxlePushesItsMoreCompressedSideUpAndTheOtherDown) {
    MiniCar level = carOnPads(-10, 0.5f, 0.5f, 0.5f, 0.5f);
    MiniCar rearUneven = carOnPads(0, 0.5f, 0.5f, 0.2f, 0.6f); // rear-left compressed more
    MiniCar frontUneven = carOnPads(10, 0.2f, 0.6f, 0.5f, 0.5f);
    oneUpdate({&level, &rearUneven, &frontUneven});

    EXPECT_NEAR(level.body->angularVelocity().z, 0, 1e-4f);
    // Left pushed up, right pushed down: in this left-handed frame that is a negative z turn.
    EXPECT_LT(rearUneven.body->angularVelocity().z, -1e-2f);
    EXPECT_NEAR(rearUneven.body->velocity().y, 0, 1e-4f) << "opposite forces across the axle";
    // The front pair reacts to the same difference with the same torque.
    EXPECT_NEAR(frontUneven.body->angularVelocity().z, rearUneven.body->angularVelocity().z, 1e-4f);
    // A pitch would show that a force went to the wrong axle.
    EXPECT_NEAR(rearUneven.body->angularVelocity().x, 0, 1e-4f);
}

TEST_F(AntiRollTest, AWheelInTheAirCountsAsFullyExtendedAndGetsNoForce) {
    // Rear-right over nothing: travel 1, so R = (0.5 − 1) × AntiRoll pushes rear-left up and
    // nothing pushes rear-right down: the car is lifted as well as rolled.
    MiniCar car = carOnPads(0, 0.5f, 0.5f, 0.5f, -1);
    // Rear-right on a pad at nearly full extension instead: R is about the same, but both
    // wheels take it, so the push is balanced and the roll twice as strong.
    MiniCar padded = carOnPads(10, 0.5f, 0.5f, 0.5f, 0.98f);
    oneUpdate({&car, &padded});
    EXPECT_FALSE(car.wheels[3]->grounded());
    EXPECT_GT(car.body->velocity().y, 1e-3f);
    EXPECT_LT(car.body->angularVelocity().z, -1e-2f);
    EXPECT_NEAR(padded.body->velocity().y, 0, 1e-4f);
    const float expectedRatio = 2 * 0.48f / 0.5f;
    EXPECT_NEAR(padded.body->angularVelocity().z / car.body->angularVelocity().z, expectedRatio, 0.05f);
}

} // namespace
} // namespace vehicle_test
