// What a driven car tells the player besides the dashboard: its engine note and skid, and the
// damage it shows as its hit points fall.
#include "VehicleFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/sound/SoundSource.h"
#include "game/vehicle/CarDamageLook.h"
#include "game/vehicle/CarSounds.h"

namespace vehicle_test {
namespace {

// Checks what the sound and damage components put out at two levels: direct calls with chosen
// numbers, and the same components working on a spawned car. On the real car the tests only set
// simulation state, input or time scale, run frames, and then read the sound sources and damage
// objects. The simulation's controlIsActive decides whether the car is on the stand or driving, so
// each real-car test looks at both states.
class CarFeedbackTest : public VehicleTest {};

TEST(CarSoundsNote, PitchAndLoudnessFollowTheSpeedAndTheGas) {
    CarSounds s;
    float p0 = 0, v0 = 0, pHalf = 0, vHalf = 0, pGas = 0, vGas = 0, pTop = 0, vTop = 0;
    s.engineNote(0, false, p0, v0);
    s.engineNote(0.5f, false, pHalf, vHalf);
    s.engineNote(0.5f, true, pGas, vGas);
    s.engineNote(1, true, pTop, vTop);
    EXPECT_FLOAT_EQ(p0, s.idlePitch);
    EXPECT_FLOAT_EQ(v0, s.idleVolume);
    EXPECT_LT(p0, pHalf);
    EXPECT_LT(pHalf, pGas);
    EXPECT_LT(vHalf, vGas);
    // At full speed the gas adds gasPitch on top of topPitch, while the loudness ends exactly at
    // fullVolume.
    EXPECT_FLOAT_EQ(pTop, s.topPitch + s.gasPitch);
    EXPECT_FLOAT_EQ(vTop, s.fullVolume);
    // Only the size of the slip counts, not its sign: 0.1 is still silent, 0.235 gives half the
    // ceiling, and from 0.35 up the volume stays at 0.6.
    const struct {
        float slip, volume;
    } skids[] = {{0, 0}, {0.1f, 0}, {-0.1f, 0}, {0.235f, 0.3f}, {-0.235f, 0.3f}, {0.35f, 0.6f}, {2, 0.6f}};
    for (const auto& c : skids) EXPECT_NEAR(s.skidLevel(c.slip), c.volume, 1e-4f) << c.slip;
}

// On the road the engine note plays and rises with the speed; on the garage stand (not
// driving) the car is quiet.
TEST_F(CarFeedbackTest, ARealCarsEngineRisesAsItDrivesAndIsQuietOnTheStand) {
    ground();
    zw::SceneObject& car = spawnCar("cars/AClass");
    auto* sim = car.get<CarPhysicsControl>();
    auto* sounds = car.get<CarSounds>();
    ASSERT_TRUE(sim && sounds && sounds->engine && sounds->skid);
    seconds(1);
    EXPECT_TRUE(sounds->engine->playing());
    // The source keeps playing on the stand; the quiet comes from its volume alone.
    EXPECT_FLOAT_EQ(sounds->engine->volume, 0) << "on the stand";
    sim->controlIsActive = true;
    sim->canBeOverheated = true;
    car.get<CarInputControl>()->MOBILE_BUTTON_isGas = true;
    seconds(1);
    const float early = sounds->engine->pitch;
    EXPECT_GT(sounds->engine->volume, sounds->idleVolume);
    seconds(3);
    EXPECT_GT(car.get<zw::RigidBody>()->velocity().magnitude(), 5);
    EXPECT_GT(sounds->engine->pitch, early + 0.1f);
    world.time().scale = 0.0001f; // behind the pause menu
    frames(1);
    EXPECT_FLOAT_EQ(sounds->engine->volume, 0);
    EXPECT_FLOAT_EQ(sounds->skid->volume, 0);
}

TEST(CarDamageLookTable, SmokeThenSparksAndFireAndPanelsAsTheHitPointsFall) {
    CarDamageLook d;
    // Both limits are strict: exactly 0.5 still looks whole and 0.49 smokes, exactly 0.25 has no
    // fire and 0.24 has.
    const struct {
        float hp;
        bool smoke, fire;
        int panels;
    } cases[] = {{1, false, false, 0}, {0.5f, false, false, 0}, {0.49f, true, false, 1}, {0.25f, true, false, 1},
                 {0.24f, true, true, 2}, {0, true, true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp);
        const CarDamageLook::Look l = d.lookFor(c.hp);
        EXPECT_EQ(l.smoke, c.smoke);
        EXPECT_EQ(l.fire, c.fire);
        // Sparks have no limit of their own; they come and go with the fire.
        EXPECT_EQ(l.sparks, c.fire);
        EXPECT_EQ(l.panels, c.panels);
    }
}

TEST_F(CarFeedbackTest, ARealCarShowsItsDamageInARaceOnly) {
    ground();
    zw::SceneObject& car = spawnCar("cars/Muscle");
    auto* sim = car.get<CarPhysicsControl>();
    auto* look = car.get<CarDamageLook>();
    ASSERT_TRUE(sim && look && look->smoke && look->fire && look->sparks);
    ASSERT_EQ(look->loosePanels.size(), 2u);
    frames(2);
    // A share of 0.1 is below both damage limits, so only the stand can be keeping the smoke and
    // panels hidden.
    sim->hp = sim->maxHp * 0.1f; // a wreck, but on the garage stand
    frames(2);
    EXPECT_FALSE(look->smoke->activeSelf());
    EXPECT_FALSE(look->loosePanels[0]->activeSelf());
    sim->controlIsActive = true;
    // Set before the next frame runs, so the car is never updated as driving with the share of
    // 0.1. At 0.4 it is between the limits: smoke and one panel, no fire.
    sim->hp = sim->maxHp * 0.4f;
    frames(2);
    EXPECT_TRUE(look->smoke->activeSelf());
    EXPECT_FALSE(look->fire->activeSelf());
    EXPECT_TRUE(look->loosePanels[0]->activeSelf());
    EXPECT_FALSE(look->loosePanels[1]->activeSelf());
    sim->hp = sim->maxHp * 0.1f;
    frames(2);
    EXPECT_TRUE(look->fire->activeSelf());
    EXPECT_TRUE(look->sparks->activeSelf());
    EXPECT_TRUE(look->loosePanels[1]->activeSelf());
}

} // namespace
} // namespace vehicle_test
