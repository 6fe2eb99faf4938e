// Overheating, breaking, the stuck push, NO2 and the idle garage car.
#include <cmath>

#include "VehicleFixture.h"
#include "engine/render/ParticleEffect.h"
#include "engine/sound/SoundSource.h"

namespace vehicle_test {
namespace {

class CarStatesTest : public VehicleTest {
protected:
    void steps(int n, float dt) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    // Fire and smoke objects for the car's CarParticlesControl, both off.
    void addOverheatingEffects(MiniCar& car) {
        auto* p = car.root->get<CarParticlesControl>();
        p->OverheatingFire = &world.create("Fire", car.root);
        p->OverheatingSmoke = &world.create("Smoke", car.root);
        p->OverheatingFire->setActive(false);
        p->OverheatingSmoke->setActive(false);
    }
};

TEST_F(CarStatesTest, OverheatsExactlyAtMaxTimeWhateverThePedalsAndOnlyThenShowsFire) {
    ground();
    MiniCar car = miniCar();
    addOverheatingEffects(car);
    car.sim->maxTimeBeforeBurnout = 1;
    car.sim->canBeOverheated = true;
    car.sim->controlIsActive = true;
    auto* fx = car.root->get<CarParticlesControl>();
    const float left[] = {0.75f, 0.5f, 0.25f};
    for (int i = 0; i < 3; ++i) {
        car.in->MOBILE_BUTTON_isGas = i % 2 == 0; // no pedal pattern changes the countdown
        steps(1, 0.25f);
        EXPECT_FLOAT_EQ(car.sim->timeBeforeBurnout, left[i]);
        EXPECT_FALSE(car.sim->isOverheated);
        EXPECT_FALSE(fx->OverheatingFire->activeSelf());
        EXPECT_FALSE(fx->OverheatingSmoke->activeSelf());
    }
    steps(1, 0.25f);
    EXPECT_EQ(car.sim->timeBeforeBurnout, 0);
    EXPECT_TRUE(car.sim->isOverheated);
    EXPECT_TRUE(fx->OverheatingFire->activeSelf());
    EXPECT_TRUE(fx->OverheatingSmoke->activeSelf());
    EXPECT_EQ(car.sim->currentTorque, 0);
    // Clamped at 0 from then on, and the pedals no longer drive.
    car.in->MOBILE_BUTTON_isGas = true;
    steps(20, 0.02f);
    EXPECT_EQ(car.sim->timeBeforeBurnout, 0);
    EXPECT_EQ(car.sim->currentTorque, 0);
    // Standing on all four wheels and slow: held with the brakes for good.
    EXPECT_EQ(car.body->drag, 10);
    EXPECT_TRUE(std::isinf(car.wheels[2]->brakeTorque));
    EXPECT_EQ(car.wheels[0]->brakeTorque, 0) << "only the driven wheels are braked";
}

TEST_F(CarStatesTest, BrokenAndOverheatedInTheSameFrame) {
    ground();
    MiniCar car = miniCar();
    addOverheatingEffects(car);
    car.sim->maxTimeBeforeBurnout = 0.5f;
    car.sim->canBeOverheated = car.sim->canBeBroken = car.sim->controlIsActive = true;
    steps(1, 0.25f);
    car.sim->hp = -30; // a track object's damage
    steps(1, 0.25f);
    EXPECT_TRUE(car.sim->isBroken);
    EXPECT_TRUE(car.sim->isOverheated);
    EXPECT_EQ(car.sim->hp, 0);
    EXPECT_EQ(car.sim->timeBeforeBurnout, 0);
}

TEST_F(CarStatesTest, HitPointsAreOnlyWatchedWhenBreakingIsOn) {
    ground();
    MiniCar car = miniCar();
    car.sim->controlIsActive = true;
    steps(1, 0.02f);
    car.sim->hp = -5;
    steps(3, 0.02f);
    EXPECT_FALSE(car.sim->isBroken);
    EXPECT_EQ(car.sim->hp, -5);
}

TEST_F(CarStatesTest, StuckCarIsPushedAlongTheTrackWithFiveTimesTheDriveValue) {
    // In the air, slow, no wheel down: stuck. Turned 30° after start, it is still pushed along
    // the track direction it started with.
    physics.setGravity({0, 0, 0});
    MiniCar car = miniCar({0, 50, 0});
    car.sim->controlIsActive = true;
    car.sim->motorTorque = 500; // deltaTorque 50
    car.sim->maxVelocity = 20;
    steps(1, 0.02f);
    car.root->transform().setEulerAngles({0, 30, 0});
    car.in->MOBILE_BUTTON_isGas = true;
    ASSERT_TRUE(car.sim->getStucked());
    steps(1, 0.02f); // drive value 50, pushed in the next step
    EXPECT_NEAR(car.body->velocity().magnitude(), 0, 1e-5f);
    steps(1, 0.02f); // drive value 100
    steps(1, 0.02f);
    // Each push: 5 × value × frame time as an acceleration over one step of 0.02.
    const zw::Vec3 v = car.body->velocity();
    EXPECT_NEAR(v.x, 0, 1e-4f) << "along the start direction, not the car's turned forward";
    EXPECT_NEAR(v.z, 5 * (50 + 100) * 0.02f * 0.02f, 2e-3f);
}

TEST_F(CarStatesTest, AirborneCarThatIsNotStuckGetsNoDrive) {
    physics.setGravity({0, 0, 0});
    MiniCar car = miniCar({0, 50, 0});
    car.sim->controlIsActive = true;
    steps(1, 0.02f);
    car.body->setVelocity({0, 0, 10});
    car.in->MOBILE_BUTTON_isGas = true;
    // The first frame still sees last frame's stuck flag (it stood still): one stuck push of
    // 5 × 50 × 0.02 × (20 − 10) / 20 over a step of 0.02.
    steps(2, 0.02f);
    EXPECT_FALSE(car.sim->getStucked());
    const float afterStalePush = car.body->velocity().z;
    EXPECT_NEAR(afterStalePush, 10 + 5 * 50 * 0.02f * 0.5f * 0.02f, 1e-3f);
    steps(5, 0.02f);
    EXPECT_NEAR(car.body->velocity().z, afterStalePush, 1e-4f) << "no drag in the air and no drive";
}

TEST_F(CarStatesTest, NO2BurnsRaisesTheLimitAndEndsWithAnEmptyTank) {
    ground();
    zw::SceneObject& car = spawnCar("cars/Muscle");
    auto* sim = car.get<CarPhysicsControl>();
    auto* in = car.get<CarInputControl>();
    sim->controlIsActive = true;
    steps(1, 0.125f);
    // After the start steps: the car's upgrade component sets the tank from the saved NO2 level.
    sim->NO2isEquipped = true;
    sim->NO2TimeMax = 0.5f;
    sim->NO2Time = 0.5f;
    const float limit = sim->maxVelocity;
    ASSERT_EQ(sim->NO2Particles.size(), 2u);
    for (const auto& n : sim->NO2Particles) EXPECT_FALSE(n->activeSelf());

    in->MOBILE_BUTTON_isNO2 = true;
    steps(1, 0.125f);
    EXPECT_FLOAT_EQ(sim->NO2Time, 0.375f);
    EXPECT_FLOAT_EQ(sim->maxVelocity, limit * 1.2f);
    EXPECT_FLOAT_EQ(sim->getSavedMaxVelocity(), limit);
    for (const auto& n : sim->NO2Particles) {
        EXPECT_TRUE(n->activeSelf());
        EXPECT_TRUE(n->get<zw::ParticleEffect>()->playing());
        EXPECT_TRUE(n->get<zw::SoundSource>()->playing());
    }
    steps(1, 0.125f);
    EXPECT_FLOAT_EQ(sim->maxVelocity, limit * 1.2f) << "raised once, not every frame";

    // Letting go: flames and sound stop, the nozzles stay on, the limit comes back.
    in->MOBILE_BUTTON_isNO2 = false;
    steps(1, 0.125f);
    EXPECT_FLOAT_EQ(sim->maxVelocity, limit);
    for (const auto& n : sim->NO2Particles) {
        EXPECT_TRUE(n->activeSelf());
        EXPECT_FALSE(n->get<zw::ParticleEffect>()->playing());
        EXPECT_FALSE(n->get<zw::SoundSource>()->playing());
    }

    // Burning the rest: 0.25 s left, two frames; the tank is empty in the second.
    in->MOBILE_BUTTON_isNO2 = true;
    steps(2, 0.125f);
    EXPECT_EQ(sim->NO2Time, 0);
    EXPECT_FALSE(sim->NO2isEquipped);
    EXPECT_FLOAT_EQ(sim->maxVelocity, limit);
    EXPECT_FALSE(sim->getMaxVelocityIsSaved());
    for (const auto& n : sim->NO2Particles) {
        EXPECT_FALSE(n->get<zw::ParticleEffect>()->playing());
        EXPECT_FALSE(n->get<zw::SoundSource>()->playing());
    }
    steps(3, 0.125f);
    EXPECT_EQ(sim->NO2Time, 0) << "the NO2 work stops for the rest of the race";
}

TEST_F(CarStatesTest, IdleGarageCarSteersItsWheelsButNeverMovesOrHeats) {
    ground();
    MiniCar car = miniCar();
    addOverheatingEffects(car);
    keys->hold(zw::Key::Up);
    keys->hold(zw::Key::Right);
    keys->hold(zw::Key::Space);
    car.sim->NO2isEquipped = true;
    car.sim->NO2TimeMax = 3;
    steps(60, 0.02f);
    const zw::Vec3 p0 = car.root->transform().position();
    steps(120, 0.02f);
    EXPECT_LT(car.body->velocity().magnitude(), 0.05f);
    EXPECT_LT(zw::Vec3::distance(car.root->transform().position(), p0), 0.05f);
    EXPECT_EQ(car.sim->timeBeforeBurnout, car.sim->maxTimeBeforeBurnout);
    EXPECT_EQ(car.sim->hp, car.sim->maxHp);
    EXPECT_EQ(car.sim->NO2Time, 3);
    EXPECT_EQ(car.sim->currentTorque, 0);
    EXPECT_NEAR(car.wheels[0]->steerAngle, 45, 1e-3f) << "full lock at standstill";
    EXPECT_NEAR(car.wheels[1]->steerAngle, 45, 1e-3f);
    keys->release(zw::Key::Right);
    steps(1, 0.02f);
    EXPECT_EQ(car.wheels[0]->steerAngle, 0);
}

TEST_F(CarStatesTest, LevelCompleteCoastsToAHalt) {
    ground(-100, 3000);
    MiniCar car = miniCar();
    car.sim->controlIsActive = true;
    car.in->MOBILE_BUTTON_isGas = true;
    steps(200, 0.02f);
    ASSERT_GT(car.body->velocity().z, 8);
    car.sim->LevelIsComplete = true;
    steps(1, 0.02f);
    EXPECT_EQ(car.sim->motorTorque, 0);
    EXPECT_FALSE(car.sim->controlIsActive);
    EXPECT_EQ(car.body->drag, 1) << "rolling on all four wheels above 5: coasting with drag 1";
    steps(600, 0.02f);
    EXPECT_LT(car.body->velocity().magnitude(), 0.1f);
    EXPECT_EQ(car.body->drag, 10);
}

} // namespace
} // namespace vehicle_test
