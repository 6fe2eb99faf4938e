// Drives each of the five cars on a flat strip and measures how it feels: time from standstill
// to 70 % of maxVelocity, drift with no steering, a full-lock lane change at speed, and the
// stopping time on the reverse pedal. Prints one line per car and checks the arcade targets.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "VehicleFixture.h"
#include "engine/math/Mathf.h"

namespace vehicle_test {
namespace {

float signedAngle(float a) { return zw::deltaAngle(0, a); }

struct Feel {
    float maxVelocity = 0;
    float t70 = -1;         // s from the first gas frame to 70 % of maxVelocity
    float topSpeed = 0;     // forward velocity after 12 s of gas
    float drift = 0;        // |x| change over 8 s at speed with no steering
    float yawDrift = 0;     // |yaw| change over those 8 s, degrees
    float laneShift = 0;    // x gained by the lane change at speed
    float laneEndYaw = 0;   // heading after it, degrees
    float laneMaxYaw = 0;   // largest |yaw| during the lane change
    float laneMaxRoll = 0;  // largest |roll| during the lane change
    float laneEndSpeed = 0; // forward velocity at the end of it
    float stopTime = -1;    // s of reverse pedal from top speed to forward velocity below 0.5
};

class CarFeelTest : public VehicleTest, public ::testing::WithParamInterface<const char*> {
protected:
    Feel measure(const char* path) {
        ground(-100, 3000);
        zw::SceneObject& car = spawnCar(path);
        auto* sim = car.get<CarPhysicsControl>();
        sim->controlIsActive = true; // driving on, but no overheating during the measurement
        auto* rb = car.get<zw::RigidBody>();
        Feel f;
        frames(60); // settle on the springs
        f.maxVelocity = sim->maxVelocity;

        keys->hold(zw::Key::Up);
        for (int i = 1; i <= 12 * 60; ++i) {
            frames(1);
            if (f.t70 < 0 && rb->velocity().z >= 0.7f * f.maxVelocity) f.t70 = i * kDt;
        }
        f.topSpeed = rb->velocity().z;

        const float x0 = car.transform().position().x;
        const float yaw0 = signedAngle(car.transform().eulerAngles().y);
        seconds(8);
        f.drift = std::fabs(car.transform().position().x - x0);
        f.yawDrift = std::fabs(signedAngle(car.transform().eulerAngles().y) - yaw0);

        // A lane change as a driver makes it: full right for 0.4 s, then full left until the
        // car points down the track again (at most 3 s), then let go for 1 s.
        const float lx0 = car.transform().position().x;
        auto yawNow = [&] { return signedAngle(car.transform().eulerAngles().y); };
        auto track = [&](int n) {
            for (int i = 0; i < n; ++i) {
                frames(1);
                const zw::Vec3 e = car.transform().eulerAngles();
                f.laneMaxYaw = std::max(f.laneMaxYaw, std::fabs(signedAngle(e.y)));
                f.laneMaxRoll = std::max(f.laneMaxRoll, std::fabs(signedAngle(e.z)));
            }
        };
        keys->hold(zw::Key::Right);
        track(24);
        keys->release(zw::Key::Right);
        keys->hold(zw::Key::Left);
        for (int i = 0; i < 180 && yawNow() > 0.5f; ++i) track(1);
        keys->release(zw::Key::Left);
        track(60);
        f.laneShift = car.transform().position().x - lx0;
        f.laneEndYaw = signedAngle(car.transform().eulerAngles().y);
        f.laneEndSpeed = rb->velocity().z;

        // Back to straight and to speed, then the reverse pedal.
        seconds(3);
        keys->release(zw::Key::Up);
        keys->hold(zw::Key::Down);
        for (int i = 1; i <= 15 * 60; ++i) {
            frames(1);
            if (rb->velocity().z < 0.5f) {
                f.stopTime = i * kDt;
                break;
            }
        }
        keys->release(zw::Key::Down);
        return f;
    }
};

TEST_P(CarFeelTest, ArcadeFeel) {
    const Feel f = measure(GetParam());
    std::printf("feel %-14s maxV %5.1f  t70 %5.2f s  top %5.1f  drift %5.2f m / %4.1f deg  "
                "lane %+5.2f m, max yaw %4.1f, end yaw %+5.1f, roll %4.1f, v %5.1f  stop %5.2f s\n",
                GetParam(), f.maxVelocity, f.t70, f.topSpeed, f.drift, f.yawDrift, f.laneShift, f.laneMaxYaw, f.laneEndYaw,
                f.laneMaxRoll, f.laneEndSpeed, f.stopTime);
    EXPECT_GE(f.t70, 2.0f);
    EXPECT_LE(f.t70, 4.0f);
    EXPECT_LT(f.drift, 1.0f) << "a car with no steering input holds its line";
    EXPECT_LT(f.yawDrift, 2.0f);
    EXPECT_GT(f.laneShift, 1.5f) << "full lock at speed changes lane";
    EXPECT_LT(std::fabs(f.laneEndYaw), 15.0f) << "and the counter-steer brings the heading back";
    EXPECT_LT(f.laneMaxYaw, 45.0f) << "and does not spin";
    EXPECT_LT(f.laneMaxRoll, 10.0f);
    EXPECT_GT(f.laneEndSpeed, 0.5f * f.maxVelocity) << "keeps going down the track";
    EXPECT_GT(f.stopTime, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(FiveCars, CarFeelTest,
                         ::testing::Values("cars/AClass", "cars/Muscle", "cars/4X4", "cars/Minivan", "cars/Truck"),
                         [](const auto& info) {
                             std::string n = info.param;
                             return n.substr(n.find('/') + 1);
                         });

} // namespace
} // namespace vehicle_test
