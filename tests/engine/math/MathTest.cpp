/*
 * Pins down the conventions of the math code: which way positive angles turn, the order in which
 * Euler angles combine, the range they read back in, and how the scalar helpers treat wraps, ties
 * and limits. Expected values are worked by hand or built from simpler rotations, so a change of
 * convention shows up here. Vector results are compared with expectVec, and most scalar ones
 * within a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "tests/engine/VecExpect.h"

using namespace zw;

TEST(Quat, PositiveYawCarriesForwardTowardRight) {
    expectVec(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
    // Positive pitch tips the nose down; positive roll carries up toward −x.
    expectVec(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3::down());
    expectVec(Quat::euler(0, 0, 90) * Vec3::up(), Vec3::left());
}

TEST(Quat, EulerOrderIsZThenXThenY) {
    const Quat q = Quat::euler(30, 40, 50);
    // The rightmost factor acts first: 50 about forward, then 30 about right, then 40 about up.
    // Three different angles make any other order give a different vector.
    const Quat byHand = Quat::angleAxis(40, Vec3::up()) * Quat::angleAxis(30, Vec3::right()) * Quat::angleAxis(50, Vec3::forward());
    const Vec3 v{0.3f, -0.7f, 1.1f};
    expectVec(q * v, byHand * v);
}

TEST(Quat, EulerReadsBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    // The pitches stay within −80 to 80, clear of ±90 where yaw and roll can no longer be told
    // apart. Negative angles come back a full turn higher, such as −10 as 350.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},    {{-10, -20, -30}, {350, 340, 330}}, {{0, 370, 0}, {0, 10, 0}},
        {{0, -90, 0}, {0, 270, 0}},      {{45, 180, 0}, {45, 180, 0}},       {{0, 0, 0}, {0, 0, 0}},
        {{80, 300, 200}, {80, 300, 200}}, {{-80, 10, 20}, {280, 10, 20}},
    };
    for (const auto& c : cases) {
        const Vec3 e = Quat::euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The upper bound is strict: a full turn must read back as 0, not 360.
            EXPECT_LT(e[i], 360.0f);
        }
        // Compare as rotations, and as angles where the decomposition is unique.
        EXPECT_LT(Quat::angle(Quat::euler(e), Quat::euler(c.in)), 0.05f);
        expectVec(e, c.out, 0.05f);
    }
}

TEST(Quat, LookRotationFacesTargetWithUpKept) {
    // The target is not unit length and lies level, so up is already at right angles to it and can
    // be kept exactly. Equal x and z give a yaw of 45.
    const Quat q = Quat::lookRotation({1, 0, 1}, Vec3::up());
    expectVec(q * Vec3::forward(), Vec3{1, 0, 1}.normalized());
    expectVec(q * Vec3::up(), Vec3::up());
    EXPECT_NEAR(q.eulerAngles().y, 45.0f, 1e-3f);
}

TEST(Scalar, RepeatPingPongDeltaAngle) {
    // The result is never negative: −1 wraps up to 359, and 725 drops two turns to 5.
    EXPECT_FLOAT_EQ(repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(repeat(725, 360), 5);
    // With length 2 the pattern repeats every 4. So 3 is on the way down at 1, 5.5 is 1.5 into the
    // next rise, and −1 mirrors to 1.
    const float pp[][3] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {5.5f, 2, 1.5f}, {-1, 2, 1}};
    for (auto& c : pp) EXPECT_NEAR(pingPong(c[0], c[1]), c[2], 1e-5) << c[0];
    // The signed shortest turn from the first angle to the second; an exact half turn counts as
    // positive.
    EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(deltaAngle(0, 180), 180);
    // Zero counts as positive, so sign never gives 0 here.
    EXPECT_EQ(sign(0.0f), 1.0f);
    EXPECT_EQ(sign(-0.5f), -1.0f);
    // lerp holds the fraction at 1, while lerpUnclamped carries on past the end.
    EXPECT_FLOAT_EQ(lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(lerpUnclamped(0, 10, 1.5f), 15);
}

TEST(Scalar, RoundHalfToEven) {
    // Ties go to the even neighbour, so 1.5 and 2.5 both give 2. A result of −0 for −0.5 also
    // passes, since == treats both zeros alike.
    const float cases[][2] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (auto& c : cases) EXPECT_EQ(roundHalfEven(c[0]), c[1]) << c[0];
    EXPECT_EQ(roundToInt(12.5f), 12);
}

TEST(Scalar, SmoothDampMatchesHandWorkedValues) {
    // current 0, target 10, smoothTime 1, dt 0.1, velocity 0:
    // w = 2, x = 0.2, e = 1/(1 + 0.2 + 0.0192 + 0.00188) = 0.818947; c = -10; t = -2;
    // vel = (0 + 4)·e = 3.275789; out = 10 + (-12)·e = 0.172634
    float vel = 0;
    // vel is both input and output. The second step below starts from what this call stores in it.
    const float out = smoothDamp(0, 10, vel, 1.0f, 0.1f);
    EXPECT_NEAR(out, 0.172634f, 1e-5);
    EXPECT_NEAR(vel, 3.275789f, 1e-5);
    // A second step from there: c = -9.827366, t = (3.275789 - 19.654732)·0.1 = -1.637894
    // vel = (3.275789 + 3.275789)·e = 5.365396; out = 10 + (-11.465260)·e = 0.610558
    const float out2 = smoothDamp(out, 10, vel, 1.0f, 0.1f);
    EXPECT_NEAR(out2, 0.610558f, 1e-4);
    EXPECT_NEAR(vel, 5.365396f, 1e-4);
    // Never overshoots: landing past the target snaps to it with zero velocity.
    float v2 = 100;
    EXPECT_FLOAT_EQ(smoothDamp(9.9f, 10, v2, 0.1f, 0.5f), 10);
    EXPECT_FLOAT_EQ(v2, 0);
}

TEST(Scalar, SmoothDampAngleTakesTheShortWay) {
    float vel = 0;
    // From 350 toward 10 it goes up through 360, not down through 180.
    const float out = smoothDampAngle(350, 10, vel, 1.0f, 0.1f);
    // The same step as the hand-worked one, scaled from a gap of 10 to a gap of 20: about 350.345.
    EXPECT_NEAR(out, 350 + 20 * 0.0172634f, 1e-3);
    EXPECT_GT(vel, 0);
}
