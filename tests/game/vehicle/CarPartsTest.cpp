// Input merge, lights, the jet display, camera anchors, the two test bodies, and the whole car
// on the test ground.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "VehicleFixture.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/sound/SoundSource.h"
#include "game/common/ControlBindings.h"
#include "game/vehicle/CarCameraControl.h"
#include "game/vehicle/CarLightsControl.h"
#include "game/vehicle/DuneHopperScript.h"
#include "game/vehicle/JetEngineScript.h"
#include "game/vehicle/PlayerControl.h"

namespace vehicle_test {
namespace {

// Tests the parts of a car by building small objects or spawning whole templates in the fixture's
// world, feeding them keys, pad buttons or on-screen flags, running frames and reading the
// components' state afterwards. A result shows only once a frame has run, so changes and checks
// are separated by steps. Held keys stay down across frames until released, which lets a test
// watch a ramp build up and fall back. The dune hopper tests reuse the same stepping on a
// four-wheeled body of their own, and the last test drives a car in a loaded scene.
class CarPartsTest : public VehicleTest {
protected:
    // Frames of 0.02 s match one physics step each, so ramps, timers and forces can be checked by
    // counting frames: 10 steps are 0.2 s of pushing.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.frame(0.02f);
    }
};

// ---- input ----------------------------------------------------------------------------------

struct MergeCase {
    zw::Key key;           // held, or Unknown for none
    bool button;           // the on-screen flag of the same control
    // Pointers to members let one loop write and read a different pair of flags for each row.
    bool CarInputControl::*merged;
    bool CarInputControl::*mobile;
    bool expected;
};

TEST_F(CarPartsTest, KeysAndButtonsMergeIntoTheFiveFlags) {
    using C = CarInputControl;
    const MergeCase cases[] = {
        {zw::Key::Up, false, &C::isGas, &C::MOBILE_BUTTON_isGas, true},
        {zw::Key::Unknown, true, &C::isGas, &C::MOBILE_BUTTON_isGas, true},
        {zw::Key::Unknown, false, &C::isGas, &C::MOBILE_BUTTON_isGas, false},
        {zw::Key::Down, false, &C::isBrake, &C::MOBILE_BUTTON_isBrake, true},
        {zw::Key::Unknown, true, &C::isBrake, &C::MOBILE_BUTTON_isBrake, true},
        {zw::Key::Left, true, &C::isSteerLeft, &C::MOBILE_BUTTON_isSteerLeft, true},
        {zw::Key::Unknown, true, &C::isSteerRight, &C::MOBILE_BUTTON_isSteerRight, true},
        {zw::Key::Right, false, &C::isSteerRight, &C::MOBILE_BUTTON_isSteerRight, true},
        {zw::Key::Space, false, &C::isNO2, &C::MOBILE_BUTTON_isNO2, true},
        {zw::Key::Unknown, true, &C::isNO2, &C::MOBILE_BUTTON_isNO2, true},
        {zw::Key::A, false, &C::isSteerLeft, &C::MOBILE_BUTTON_isSteerLeft, false}, // only arrows drive
    };
    zw::SceneObject& o = world.create("Car");
    auto& in = o.add<CarInputControl>();
    for (const MergeCase& c : cases) {
        in.*c.mobile = c.button;
        if (c.key != zw::Key::Unknown) keys->hold(c.key);
        steps(1);
        EXPECT_EQ(in.*c.merged, c.expected) << zw::keyName(c.key) << " button " << c.button;
        if (c.key != zw::Key::Unknown) keys->release(c.key);
        in.*c.mobile = false;
        // Key and button are both dropped before this frame, so a flag that stuck shows up in its
        // own row and not in the next one.
        steps(1);
        EXPECT_FALSE(in.*c.merged) << "released: the flag follows at once";
    }
    // Both steering buttons at once set both flags in the same frame.
    in.MOBILE_BUTTON_isSteerLeft = in.MOBILE_BUTTON_isSteerRight = true;
    steps(1);
    EXPECT_TRUE(in.isSteerLeft && in.isSteerRight);
}

// The player's own controls: gas on W, steer left on A, reverse on Up (which gas gave up), NO2
// on the controller's Y. The rebound ones drive; the defaults they replaced no longer do, and a
// controller's A (gas), which the input also reports as Up for the menus, still means gas only.
TEST_F(CarPartsTest, ReboundKeysAndButtonsDriveAndTheDefaultsTheyReplacedNoLonger) {
    using C = CarInputControl;
    using A = ControlAction;
    // Gas has to move to W first: that frees Up, which the reverse binding below then takes.
    ASSERT_EQ(ControlBindings::bindKey(A::Gas, zw::Key::W), "");
    ASSERT_EQ(ControlBindings::bindKey(A::SteerLeft, zw::Key::A), "");
    ASSERT_EQ(ControlBindings::bindKey(A::Reverse, zw::Key::Up), "");
    ASSERT_EQ(ControlBindings::bindPad(A::NO2, PadControl::of(zw::PadButton::Y)), "");
    struct Case {
        zw::Key key;              // held, or Unknown
        std::optional<zw::PadButton> pad; // held
        bool C::*flag;
        bool expected;
    };
    // Most controls are tried with the new input and with the old one. Down drives nothing any
    // more although no other control took it, so a new key replaces the old one instead of joining
    // it.
    const Case cases[] = {
        {zw::Key::W, {}, &C::isGas, true},
        {zw::Key::Up, {}, &C::isGas, false},
        {zw::Key::Up, {}, &C::isBrake, true},
        {zw::Key::Down, {}, &C::isBrake, false},
        {zw::Key::A, {}, &C::isSteerLeft, true},
        {zw::Key::Left, {}, &C::isSteerLeft, false},
        {zw::Key::Right, {}, &C::isSteerRight, true}, // left as it was
        {zw::Key::Unknown, zw::PadButton::Y, &C::isNO2, true},
        {zw::Key::Unknown, zw::PadButton::X, &C::isNO2, false},
        {zw::Key::Unknown, zw::PadButton::A, &C::isGas, true},
        {zw::Key::Unknown, zw::PadButton::A, &C::isBrake, false},
    };
    zw::SceneObject& o = world.create("Car");
    auto& in = o.add<CarInputControl>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(zw::keyName(c.key)) + (c.pad ? std::string(" pad ") + zw::padButtonName(*c.pad) : ""));
        if (c.key != zw::Key::Unknown) keys->hold(c.key);
        if (c.pad) keys->padButton(*c.pad, true);
        steps(1);
        EXPECT_EQ(in.*c.flag, c.expected);
        if (c.key != zw::Key::Unknown) keys->release(c.key);
        if (c.pad) keys->padButton(*c.pad, false);
        steps(1);
        // All five flags are checked, not just the one of this row, so nothing held here can leak
        // into the next row.
        EXPECT_FALSE(in.isGas || in.isBrake || in.isSteerLeft || in.isSteerRight || in.isNO2);
    }
    // The bindings are set through static calls and not on the car, so they are put back for
    // whatever runs next.
    ControlBindings::resetToDefaults();
}

// ---- lights ---------------------------------------------------------------------------------

TEST_F(CarPartsTest, RearLightsFollowTheReversePedalAndTheRollingDirection) {
    // Without gravity and 50 up, nothing but the velocity set in each case moves the car.
    physics.setGravity({0, 0, 0});
    MiniCar car = miniCar({0, 50, 0});
    zw::SceneObject& lamp = world.create("BackLight", car.root);
    auto& r = lamp.add<zw::MeshRenderer>();
    auto& lights = car.root->add<CarLightsControl>();
    std::string err;
    lights.BackLights = {&lamp};
    lights.StopLightMaterial = zw::Assets::load<zw::Material>("materials/light-stop", err);
    lights.BackLightMaterial = zw::Assets::load<zw::Material>("materials/light-reverse", err);
    lights.DisabledLightMaterial = zw::Assets::load<zw::Material>("materials/light-off", err);
    // The cases compare material pointers, so a material that failed to load would make the
    // comparison meaningless.
    ASSERT_TRUE(lights.StopLightMaterial && lights.BackLightMaterial && lights.DisabledLightMaterial) << err;

    struct Case {
        bool reverse, gas;
        float forwardVelocity;
        const zw::Asset<zw::Material>* expected;
    };
    // The reverse pedal alone decides whether the lamp is lit, and the rolling direction picks the
    // material: 0 and 4 give the stop light, −2 the reversing light. Gas changes nothing, even
    // when both pedals are down.
    const Case cases[] = {
        {true, false, 0, &lights.StopLightMaterial},   // standing: brake lights
        {true, false, 4, &lights.StopLightMaterial},   // still rolling forward
        {true, false, -2, &lights.BackLightMaterial},  // rolling backwards: reversing lights
        {false, false, -2, &lights.DisabledLightMaterial},
        {false, true, 4, &lights.DisabledLightMaterial}, // gas lights nothing
        {true, true, -2, &lights.BackLightMaterial},
    };
    for (const Case& c : cases) {
        car.in->MOBILE_BUTTON_isBrake = c.reverse;
        car.in->MOBILE_BUTTON_isGas = c.gas;
        car.body->setVelocity({0, 0, c.forwardVelocity});
        // Lights and input update in the same phase: a change shows within two frames.
        car.body->setVelocity({0, 0, c.forwardVelocity});
        // The twelve frames of all six cases add up to 0.0012 s, far less than one 0.02 s physics
        // step, so the drive has next to no time to change the chosen speed.
        world.frame(0.0001f);
        car.body->setVelocity({0, 0, c.forwardVelocity});
        world.frame(0.0001f);
        EXPECT_EQ(r.material().get(), c.expected->get())
            << "reverse " << c.reverse << " gas " << c.gas << " v " << c.forwardVelocity;
    }
}

// ---- jet display ----------------------------------------------------------------------------

TEST_F(CarPartsTest, JetDisplayRunsSixSecondsThenStopsFlameAndSound) {
    zw::SceneObject& nozzle = world.create("Nozzle");
    auto& flame = nozzle.add<zw::ParticleEffect>();
    auto& jet = nozzle.add<zw::SoundSource>();
    std::string err;
    jet.clip = zw::Assets::load<zw::SoundClip>("sounds/jet", err);
    jet.loop = true;
    auto& script = nozzle.add<JetEngineScript>();
    steps(1);
    EXPECT_FALSE(flame.playing()) << "the flame is off until installed";
    // Switched off on purpose, to show that install() turns the object back on by itself.
    nozzle.setActive(false);
    script.install();
    EXPECT_TRUE(nozzle.activeSelf());
    EXPECT_TRUE(jet.playing());
    for (int i = 0; i < 299; ++i) world.frame(0.02f); // 5.98 s
    EXPECT_TRUE(script.installedMode());
    EXPECT_TRUE(flame.playing());
    EXPECT_TRUE(jet.playing());
    // These two frames bring the total to 301 × 0.02 = 6.02 s, just past the six seconds, so
    // rounding in the summed frame times does not decide the result.
    steps(2);
    EXPECT_FALSE(script.installedMode());
    EXPECT_FALSE(flame.playing());
    EXPECT_FALSE(jet.playing());
    // A second install restarts the timer.
    script.install();
    // Two seconds are well inside a fresh run. Had the timer kept its old total of about 6 s, the
    // flame would be out by now.
    steps(100);
    EXPECT_TRUE(flame.playing());
}

// ---- camera anchors -------------------------------------------------------------------------

TEST_F(CarPartsTest, AnchorsStoreTheirStartHeightsAndMoveWithTheCar) {
    zw::SceneObject& car = world.create("Car");
    zw::SceneObject& stand = world.create("GameCameraPosition", &car);
    zw::SceneObject& aim = world.create("GameCameraTarget", &car);
    stand.transform().setLocalPosition({0, 3, -6});
    aim.transform().setLocalPosition({0, 1.2f, 4});
    auto& cam = car.add<CarCameraControl>();
    cam.GameCameraPosition = &stand;
    cam.GameCameraTarget = &aim;
    // The anchors must be in place before this frame, because the component reads their heights
    // and distance at start.
    steps(1);
    // The distance is the size of the stand's local z, so −6 becomes 6.
    EXPECT_FLOAT_EQ(cam.Distance, 6);
    EXPECT_FLOAT_EQ(cam.Height, 3);
    EXPECT_FLOAT_EQ(cam.GameLookAtHeight, 1.2f);
    EXPECT_EQ(cam.getGameCameraPosition().get(), &stand);
    EXPECT_EQ(cam.getGameCameraTarget().get(), &aim);
    car.transform().setPosition({0, 0, 100});
    // The anchor is a child of the car and keeps its local offset: 100 − 6 = 94.
    EXPECT_NEAR(stand.transform().position().z, 94, 1e-4f);
    EXPECT_FLOAT_EQ(cam.Distance, 6) << "taken once, at start";
    cam.GameCameraTarget = nullptr;
    EXPECT_FALSE(cam.getGameCameraTarget()) << "an unset anchor comes back empty";
}

TEST_F(CarPartsTest, EveryCarTemplateCarriesItsAnchorsAndParts) {
    for (const char* path : {"cars/AClass", "cars/Muscle", "cars/4X4", "cars/Minivan", "cars/Truck"}) {
        zw::SceneObject& car = spawnCar(path, {0, 0, 0});
        EXPECT_TRUE(car.hasTag("Car")) << path;
        EXPECT_TRUE(car.get<zw::RigidBody>() && car.get<zw::Collider>() && car.get<CarPhysicsControl>()) << path;
        const auto* cam = car.get<CarCameraControl>();
        ASSERT_NE(cam, nullptr) << path;
        EXPECT_EQ(cam->EngineCamPositions.size(), 10u) << path << ": one pair per motor level 0-9";
        EXPECT_EQ(cam->ArmorCamPositions.size(), 6u) << path;
        EXPECT_TRUE(cam->GameCameraPosition && cam->GameCameraTarget && cam->GarageMainCameraPosition) << path;
        const auto* sim = car.get<CarPhysicsControl>();
        ASSERT_EQ(sim->wheelColliders.size(), 4u) << path;
        // There may be more wheel meshes than colliders, but not fewer.
        ASSERT_GE(sim->wheelMeshes.size(), sim->wheelColliders.size()) << path;
        EXPECT_FALSE(sim->NO2Particles.empty()) << path;
        for (const auto& n : sim->NO2Particles) EXPECT_TRUE(n && n->get<JetEngineScript>()) << path;
        // Only the stock wheel set is on.
        for (int set = 0; set < 6; ++set) {
            // The sets that are switched off must be found too, so a missing model fails here and
            // is not mistaken for an inactive one.
            zw::SceneObject* model = car.findChild("WheelMeshes/WheelMeshFL/WheelSet" + std::to_string(set));
            ASSERT_NE(model, nullptr) << path;
            EXPECT_EQ(model->activeSelf(), set == 0) << path << " set " << set;
        }
        ASSERT_NE(car.findChild("Parts/EngineParts/Engine5"), nullptr) << path;
        EXPECT_FALSE(car.findChild("Parts/EngineParts/Engine5")->activeSelf()) << path;
        // The next template spawns at the same spot, so this car is removed and a frame is run
        // before the loop goes on.
        world.destroy(car);
        steps(1);
    }
}

// ---- test bodies ----------------------------------------------------------------------------

class DuneHopperTest : public CarPartsTest {
protected:
    DuneHopperScript* hopper = nullptr;
    // Front left, front right, rear left, rear right: the tests rely on 0 and 1 being the front
    // pair.
    zw::PhysicsWheel* w[4] = {};
    zw::SceneObject* root = nullptr;
    // On the ground the body starts just above the surface and settles; otherwise it hangs 50 up
    // without gravity, so its wheels touch nothing.
    void build(bool onGround) {
        if (onGround) ground();
        else physics.setGravity({0, 0, 0});
        root = &world.create("Hopper");
        root->transform().setPosition({0, onGround ? 0.05f : 50.0f, 0});
        root->add<zw::RigidBody>().mass = 800;
        root->add<zw::Collider>().size = {1.5f, 0.4f, 3};
        // Left is negative x and front is positive z. The order must match the wheel fields
        // assigned below.
        const zw::Vec3 mounts[4] = {{-0.7f, 0.45f, 1.1f}, {0.7f, 0.45f, 1.1f}, {-0.7f, 0.45f, -1.1f}, {0.7f, 0.45f, -1.1f}};
        for (int i = 0; i < 4; ++i) {
            zw::SceneObject& o = world.create("W", root);
            o.transform().setLocalPosition(mounts[i]);
            w[i] = &o.add<zw::PhysicsWheel>();
            w[i]->radius = 0.35f;
            w[i]->suspensionSpring.spring = 40000;
        }
        hopper = &root->add<DuneHopperScript>();
        // The wheels are handed over before any frame runs, so the script has all four from its
        // first update.
        hopper->wheelCollider_FL = w[0];
        hopper->wheelCollider_FR = w[1];
        hopper->wheelCollider_RL = w[2];
        hopper->wheelCollider_RR = w[3];
        // 20 frames are 0.4 s, time for the springs to settle when the body stands on the ground.
        steps(20);
    }
};

TEST_F(DuneHopperTest, SteeringStepsUpToFullThenFlickersAroundZeroWhenReleased) {
    build(true);
    // With the front left wheel in the air the script leaves steering alone, so the ramp would
    // never appear.
    ASSERT_TRUE(w[0]->grounded());
    // Centred, the wheels flicker between 0 and −5; start from 0.
    w[0]->steerAngle = w[1]->steerAngle = 0;
    keys->hold(zw::Key::Right);
    std::vector<float> seen;
    // Seven frames hold the six-value ramp with one to spare, so the search finds it whether it
    // begins in the first frame or the second.
    for (int i = 0; i < 7; ++i) {
        steps(1);
        seen.push_back(w[0]->steerAngle);
        EXPECT_EQ(w[1]->steerAngle, w[0]->steerAngle);
    }
    // The axis may still read 0 in the frame the key goes down (one more centring step).
    const std::vector<float> ramp = {5, 10, 15, 20, 20, 20};
    EXPECT_TRUE(std::search(seen.begin(), seen.end(), ramp.begin(), ramp.end()) != seen.end())
        << "holding right from centre steps 5, 10, 15, 20 and stays at 20";
    keys->release(zw::Key::Right);
    zw::Input& in = zw::Input::of(world);
    // While the axis falls back it is still above 0 and the wheels stay at 20; centring begins
    // only at 0. The cap of 100 frames ends the wait if the axis never gets there.
    for (int i = 0; i < 100 && in.axis("Horizontal") != 0; ++i) steps(1); // the axis ramps back
    // The first step at axis 0 may already have run in the frame that reached it.
    seen.clear();
    for (int i = 0; i < 8; ++i) {
        steps(1);
        seen.push_back(w[0]->steerAngle);
    }
    // Centring takes 5 off while the angle is 0 or more and adds 5 when it is below, so it never
    // rests: 5, 0, −5, 0, −5.
    const std::vector<float> pattern = {15, 10, 5, 0, -5, 0, -5, 0};
    bool matches = false;
    // If the step to 15 already ran in the wait above, seen begins at 10. A shift of 1 then lines
    // it up with the pattern and leaves out the last seen value, for which the pattern has no
    // partner.
    for (std::size_t shift = 0; shift < 2 && !matches; ++shift)
        matches = std::equal(seen.begin(), seen.end() - static_cast<long>(shift), pattern.begin() + static_cast<long>(shift));
    EXPECT_TRUE(matches) << "release from 20 steps 15, 10, 5, 0, -5, 0, -5 ...";
    EXPECT_TRUE(zw::Log::contains(" ----- 5")) << "each centring step writes its debug line";
}

TEST_F(DuneHopperTest, PedalsRampTheFrontWheelsThenSetAllFour) {
    build(true);
    keys->hold(zw::Key::Down); // a negative "Vertical" axis calls forward
    std::vector<float> front, rear;
    for (int i = 0; i < 5; ++i) {
        steps(1);
        front.push_back(w[0]->motorTorque);
        rear.push_back(w[2]->motorTorque);
    }
    // The front pair gains −250 a frame and reaches −1000 in the fourth. Only the fifth frame,
    // which finds it already there, sets the rear wheels as well, and they go from 0 to −1000 with
    // no ramp.
    EXPECT_EQ(front, (std::vector<float>{-250, -500, -750, -1000, -1000}));
    EXPECT_EQ(rear, (std::vector<float>{0, 0, 0, 0, -1000}));
    keys->release(zw::Key::Down);
    for (int i = 0; i < 100 && zw::Input::of(world).axis("Vertical") != 0; ++i) steps(1);
    // One more frame, so the script has surely run with the axis at 0 before the torque is read.
    steps(1);
    for (auto* wheel : w) EXPECT_EQ(wheel->motorTorque, 0);
}

TEST_F(DuneHopperTest, FrontLeftInTheAirRollsTheBodyAndNothingElseActs) {
    build(false);
    ASSERT_FALSE(w[0]->grounded());
    keys->hold(zw::Key::Right);
    keys->hold(zw::Key::Up);
    // Steering and pedal are both held, so wheels left at 0 below show that the script ignores
    // them in the air.
    steps(30); // the axis reaches 1
    const float before = root->transform().eulerAngles().z;
    steps(1);
    // The body has been rolling for 30 frames and its angle may wrap between the two readings. The
    // signed difference copes with that: from 1 to 359 is −2, not 358.
    EXPECT_NEAR(zw::deltaAngle(before, root->transform().eulerAngles().z), -2, 0.05f);
    // One wheel off the ground, the front left, is what the script goes by, yet none of the four
    // gets torque or steering.
    for (auto* wheel : w) {
        EXPECT_EQ(wheel->motorTorque, 0);
        EXPECT_EQ(wheel->steerAngle, 0);
    }
}

TEST_F(CarPartsTest, PlayerControlPushesDownEveryStepWithNoInput) {
    physics.setGravity({0, 0, 0});
    zw::SceneObject& o = world.create("Body");
    o.add<zw::RigidBody>().mass = 2;
    o.add<zw::Collider>();
    o.add<PlayerControl>();
    steps(1); // start, then each step pushes (0, -5, 0) N on 2 kg
    // Taken after the first frame, so whatever happened at start drops out and only the ten steps
    // that follow are measured.
    const float v1 = o.get<zw::RigidBody>()->velocity().y;
    steps(10);
    // 5 N on 2 kg is 2.5 m/s², and ten steps of 0.02 s make that a change of −0.5 m/s.
    EXPECT_NEAR(o.get<zw::RigidBody>()->velocity().y - v1, -5.0f / 2 * 0.02f * 10, 1e-4f);
    EXPECT_NEAR(o.get<zw::RigidBody>()->velocity().x, 0, 1e-6f);
    keys->hold(zw::Key::Right);
    steps(30);
    EXPECT_LT(o.get<zw::RigidBody>()->velocity().x, -1) << "pushed by −h × speed";
}

// ---- the whole car ----------------------------------------------------------------------------

TEST_F(CarPartsTest, OnTheTestGroundHoldingUpFor20sKeepsTheCarUprightAndGoingDownTheTrack) {
    std::string err;
    ASSERT_TRUE(scenes.loadNow(world, "TestGround", &err)) << err;
    zw::SceneObject* car = world.find("AClass");
    ASSERT_NE(car, nullptr);
    auto* sim = car->get<CarPhysicsControl>();
    // The scene must leave overheating and breaking switched on, or the last check of this test
    // would prove nothing.
    ASSERT_TRUE(sim->canBeOverheated && sim->canBeBroken && sim->controlIsActive);
    keys->hold(zw::Key::Up);
    float worstRoll = 0, lowPitch = 0, highPitch = 0;
    const float dt = 1.0f / 60;
    for (int i = 0; i < 20 * 60; ++i) {
        world.frame(dt);
        const zw::Vec3 e = car->transform().eulerAngles();
        // Euler angles read from 0 to 360, so a small roll to the other side may come back as 359.
        // Measured from 0 it counts as −1.
        worstRoll = std::max(worstRoll, std::fabs(zw::deltaAngle(0, e.z)));
        const float pitch = zw::deltaAngle(0, e.x);
        lowPitch = std::min(lowPitch, pitch);
        highPitch = std::max(highPitch, pitch);
    }
    const zw::Vec3 p = car->transform().position();
    // These bounds are the attitude limits of the simulation, roll 10 either way and pitch −30 to
    // 15, with 0.01 left for rounding.
    EXPECT_LE(worstRoll, 10.01f);
    EXPECT_GE(lowPitch, -30.01f);
    EXPECT_LE(highPitch, 15.01f);
    EXPECT_GT(p.z, 150) << "the ramp at 120 and the bumps at 200 are behind it";
    EXPECT_LT(std::fabs(p.x), 7) << "still on the road";
    // Speed at the very end shows that the car is still driving and has not got stuck after
    // passing the obstacles.
    EXPECT_GT(car->get<zw::RigidBody>()->velocity().z, 5);
    EXPECT_FALSE(sim->isBroken || sim->isOverheated);
}

} // namespace
} // namespace vehicle_test
