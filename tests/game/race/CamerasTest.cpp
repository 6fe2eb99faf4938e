// The race camera, the plain follower and the progress bar.
#include "LevelFixture.h"
#include "game/race/CameraControl.h"
#include "game/race/CameraShake.h"
#include "game/race/RaceCameraControl.h"
#include "game/race/RaceProgressControl.h"

namespace race_test {
namespace {

using CamerasTest = LevelTest;

// Compares by component with a tolerance of 0.001, which absorbs the rounding from rotations and
// normalizing. `what` names the vector in a failure message.
void expectNear(const zw::Vec3& a, const zw::Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

TEST_F(CamerasTest, RaceCameraKeepsAWorldOffsetMeasuredOnceAndAimsAtTheCar) {
    RaceControl& rc = level();
    zw::SceneObject& cam = world.create("MainCamera");
    auto& follow = world.create("RaceCamera").add<RaceCameraControl>();
    follow.MainCamera = &cam;
    follow.RaceController = &rc.object();
    steps(1);
    // The car at (0, 0.5, 0); its anchor at (1, 3.5, −6): 3 up and 6 behind, the x not kept.
    EXPECT_FALSE(follow.getStartPosition);
    EXPECT_FLOAT_EQ(follow.height, 3);
    EXPECT_FLOAT_EQ(follow.dz, -6);
    expectNear(follow.cameraPosition, {1, 3.5f, -6}, "anchor as measured");
    expectNear(cam.transform().position(), {0, 3.5f, -6}, "camera");
    // The direction is the aim point minus the camera: (0, 1.5, 2) − (0, 3.5, −6) = (0, −2, 8).
    expectNear(cam.transform().forward(), (zw::Vec3{0, -2, 8}).normalized(), "aim at (0, 1.5, 2)");

    // Turned and moved: the camera does not swing round; only the aim point follows.
    zw::SceneObject& car = *rc.currentCar;
    car.transform().setPose({5, 0.5f, 100}, zw::Quat::euler(0, 40, 0));
    // Moves the anchor far away after the first measurement. The camera must still stand at the
    // car plus the old offset, 0.5 + 3 = 3.5 and 100 − 6 = 94; measuring again would put it
    // somewhere else.
    car.get<CarCameraControl>()->GameCameraPosition->transform().setLocalPosition({0, 10, -20});
    steps(1);
    expectNear(cam.transform().position(), {5, 3.5f, 94}, "fixed world offset, not re-measured");
    const zw::Vec3 aim = car.get<CarCameraControl>()->GameCameraTarget->transform().position();
    expectNear(follow.targetPosition, aim, "aim point");
    expectNear(cam.transform().forward(), (aim - cam.transform().position()).normalized(), "looks at the aim");
    // The aim point lies 2 ahead of the car, so a turn of 40 degrees moves it sideways by 2 · sin
    // 40° ≈ 1.29, to an x of about 6.29. Without the turn it would stay at 5.
    EXPECT_GT(aim.x, 5.5f) << "the aim anchor turned with the car";
}

TEST_F(CamerasTest, RaceCameraLeavesTheCameraAloneBeforeThereIsACar) {
    // Has to be set before level() builds the race.
    PlayerInfo::CURRENT_CAR = static_cast<CarType>(9); // spawns nothing
    RaceControl& rc = level();
    zw::SceneObject& cam = world.create("MainCamera");
    cam.transform().setPosition({7, 8, 9});
    auto& follow = world.create("RaceCamera").add<RaceCameraControl>();
    follow.MainCamera = &cam;
    follow.RaceController = &rc.object();
    steps(3);
    EXPECT_EQ(cam.transform().position(), (zw::Vec3{7, 8, 9}));
    // The measurement is still pending, so the offset is not fixed from a car that does not exist.
    EXPECT_TRUE(follow.getStartPosition);
}

TEST_F(CamerasTest, FollowerKeepsItsStartingOffsetAndItsRotation) {
    zw::SceneObject& player = world.create("Player");
    zw::SceneObject& cam = world.create("Camera");
    cam.transform().setPose({1, 2, 3}, zw::Quat::euler(20, 30, 0));
    cam.add<CameraControl>().player = &player;
    // The first frame records the offset, (1, 2, 3) from a player at the origin, so the player may
    // only move after it. The move to (10, 0, 5) then puts the camera at (11, 2, 8).
    steps(1);
    player.transform().setPosition({10, 0, 5});
    steps(1);
    expectNear(cam.get<CameraControl>()->offset, {1, 2, 3}, "offset");
    expectNear(cam.transform().position(), {11, 2, 8}, "position");
    expectNear(cam.transform().eulerAngles(), {20, 30, 0}, "rotation untouched");
}

// The race camera as the levels build it: the follow moves the rig, the shake offsets the
// camera under it.
class ShakeTest : public LevelTest {
protected:
    struct Rig {
        zw::SceneObject* rig;
        zw::SceneObject* camera;
        CameraShake* shake;
        RaceControl* race;
    };
    // The follower sits on an object of its own and moves "RaceCamera"; the shake sits on that
    // object's child. The follow thus writes the parent's position and the shake the child's local
    // one, and neither overwrites the other.
    Rig rig() {
        RaceControl& rc = level();
        zw::SceneObject& r = world.create("RaceCamera");
        zw::SceneObject& cam = world.create("Camera", &r);
        auto& shake = cam.add<CameraShake>();
        shake.RaceController = &rc.object();
        auto& follow = world.create("RaceCameraRig").add<RaceCameraControl>();
        follow.MainCamera = &r;
        follow.RaceController = &rc.object();
        return {&r, &cam, &shake, &rc};
    }
    // Dereferences currentCar, so it may only be called once the race has a car.
    CarPhysicsControl& sim(Rig& r) { return *r.race->currentCar->get<CarPhysicsControl>(); }
    // Uses the local position, so the rig's own travel behind the car does not count as shake.
    float offset(Rig& r) { return r.camera->transform().localPosition().magnitude(); }
    // Advances the game by `frames` steps, so the shake decays while it is measured. The maximum
    // is taken because a shaking camera can pass close to its rest position in a single frame.
    float peak(Rig& r, int frames) {
        float most = 0;
        for (int i = 0; i < frames; ++i) {
            steps(1);
            most = std::max(most, offset(r));
        }
        return most;
    }
};

TEST_F(ShakeTest, AHitShakesByItsSizeUpToTheCeilingAndDiesAway) {
    Rig r = rig();
    steps(2);
    EXPECT_EQ(offset(r), 0) << "a new car is no hit";
    struct Case {
        float hpLost, amplitude;
    };
    // shakePerHitPoint 0.12, ceiling 0.6: 1 hit point is 0.12, 3 are 0.36, 8 stop at 0.6.
    for (Case c : {Case{1, 0.12f}, Case{3, 0.36f}, Case{8, 0.6f}}) {
        sim(r).hp = 10;
        steps(120); // the last shake has died
        // Exactly zero, not just small: decay by a factor only approaches zero, so the shake has
        // to be ended outright for this to hold.
        EXPECT_EQ(r.shake->amplitude, 0);
        EXPECT_EQ(offset(r), 0) << "at rest the camera sits on the rig";
        // Losing 8 points would give 8 · 0.12 = 0.96, which the ceiling cuts to 0.6. The car keeps
        // 2 points even then, so its hp never reaches zero here.
        sim(r).hp = 10 - c.hpLost;
        steps(1);
        // One frame of decay (5 per second) has already passed.
        EXPECT_NEAR(r.shake->amplitude, c.amplitude * std::exp(-5 * kStep), 1e-4f) << c.hpLost << " hit points";
        EXPECT_LE(offset(r), r.shake->amplitude * 1.23f);
        EXPECT_GT(peak(r, 10), c.amplitude * 0.4f) << "the camera moves";
        steps(60);
        // By now 1 + 10 + 60 frames have passed since the hit, as peak() also steps the game. At a
        // decay of 5 per second, falling to 1 % takes ln(100) / 5 ≈ 0.92 seconds.
        EXPECT_LT(r.shake->amplitude, c.amplitude * 0.01f) << "dies away within a second";
    }
}

TEST_F(ShakeTest, ASuddenStopShakesButBrakingDoesNot) {
    Rig r = rig();
    steps(2);
    auto* body = r.race->currentCar->get<zw::RigidBody>();
    body->setVelocity({0, 0, 20});
    steps(1);
    body->setVelocity({0, 0, 18}); // 2 units/s in a frame: under the floor of 3
    steps(1);
    EXPECT_EQ(r.shake->amplitude, 0);
    // 12 · 0.03 = 0.36 stays under the ceiling of 0.6, so the check sees the scaling itself, less
    // one frame of decay.
    body->setVelocity({0, 0, 3}); // a wall: 15 lost, 12 beyond the floor
    steps(1);
    EXPECT_NEAR(r.shake->amplitude, 12 * 0.03f * std::exp(-5 * kStep), 1e-3f);
}

TEST_F(ShakeTest, TheFollowStaysExactWhileTheCameraShakes) {
    Rig r = rig();
    steps(2);
    sim(r).hp = 2;
    for (int i = 0; i < 20; ++i) {
        steps(1);
        // Read after the step, because the follow places the rig during it; the position from
        // before would be one frame old.
        const zw::Vec3 car = r.race->currentCar->transform().position();
        // The rig where the follow puts it; the shake only under it.
        EXPECT_NEAR(r.rig->transform().position().x, car.x, 1e-4f);
        EXPECT_NEAR(r.rig->transform().position().y, car.y + 3, 1e-4f);
        EXPECT_NEAR(r.rig->transform().position().z, car.z - 6, 1e-4f);
    }
    // Gives the loop its meaning: had the shake ended or never begun, a steady rig would prove
    // nothing.
    EXPECT_GT(r.shake->amplitude, 0);
}

class ProgressTest : public LevelTest {
protected:
    RaceProgressControl& progressBar(RaceControl& rc) {
        zw::SceneObject& marker = uiObject("CarMarker", {0, 0.2f}, {0.05f, 0.8f});
        auto& p = marker.add<RaceProgressControl>();
        p.StartPositionLabel = rc.StartPositionLabel;   // anchor x 0.1
        p.FinishPositionLabel = rc.FinishPositionLabel; // anchor x 0.9
        p.RaceController = &rc.object();
        return p;
    }
};

TEST_F(ProgressTest, ProgressIsTheShareOfTheWayInZClampedToTheBar) {
    // Only z counts on a way from 0 to 1000: the second car's x of 30 and y of 9 change nothing.
    // The marker goes to 0.1 + share · 0.8, so z = 250 gives 25 % and 0.3, while −50 and 1200 stop
    // at the two ends.
    struct Case {
        zw::Vec3 car;
        float percent, markerX;
    } cases[] = {{{0, 0.5f, -50}, 0, 0.1f},
                 {{30, 9, 500}, 50, 0.5f},
                 {{0, 0.5f, 250}, 25, 0.3f},
                 {{0, 0.5f, 1200}, 100, 0.9f}};
    RaceControl& rc = level();
    RaceProgressControl& p = progressBar(rc);
    steps(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car.z);
        rc.currentCar->transform().setPosition(c.car);
        steps(1);
        EXPECT_NEAR(rc.percentCompleted, c.percent, 1e-3f);
        const auto* r = p.get<zw::UiRect>();
        EXPECT_NEAR(r->anchorMin.x, c.markerX, 1e-5f);
        // The marker was created 0.05 wide, but the control sets the right edge to the left one
        // plus 0.09. The vertical anchors keep their values.
        EXPECT_NEAR(r->anchorMax.x, c.markerX + 0.09f, 1e-5f);
        EXPECT_EQ(r->anchorMin.y, 0.2f);
        EXPECT_EQ(r->anchorMax.y, 0.8f);
        EXPECT_FLOAT_EQ(p.fullWayInGame, 1000);
        EXPECT_NEAR(p.fullWayInUI, 0.8f, 1e-6f);
    }
}

TEST_F(ProgressTest, StartAndFinishAtTheSameZGiveZeroAndOneLogLine) {
    RaceControl& rc = level();
    // The finish differs from the start in x but not in z, which leaves a way of length zero to
    // divide by. It is moved before the bar is added and the first frame runs.
    rc.FinishPosition->transform().setPosition({50, 0, 0});
    progressBar(rc);
    steps(1);
    rc.currentCar->transform().setPosition({0, 0.5f, 30});
    steps(5);
    EXPECT_EQ(rc.percentCompleted, 0);
    // Six frames have run with the zero-length way, so the message is given once and not per
    // frame.
    EXPECT_EQ(logLinesWith("RaceProgressControl"), 1);
    EXPECT_EQ(rc.getRaceStatus(), RaceStatus::Ongoing);
}

} // namespace
} // namespace race_test
