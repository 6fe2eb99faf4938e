// The garage camera in the garage of GarageFixture.h: the drag's active zone, the orbit
// geometry's rounding, the three-stage fly-to after a purchase, and a drag taking over.
#include <cmath>

#include "tests/game/garage/GarageFixture.h"

using namespace garage_test;

namespace {

float horizontalDistance(zw::Vec3 p) { return std::sqrt(p.x * p.x + p.z * p.z); }

} // namespace

TEST_F(GarageTest, TheActiveZoneLeavesOutTheSideFifthsAndTheTopFifth) {
    openGarage();
    const float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    ASSERT_GT(w, 0);
    struct Case {
        float x, y; // fractions of the screen, y from the bottom
        bool inside;
    };
    const Case cases[] = {{0.5f, 0.5f, true},    {0.2f, 0.5f, false},   {0.2001f, 0.5f, true},
                          {0.8f, 0.5f, false},   {0.7999f, 0.5f, true}, {0.5f, 0.8f, false},
                          {0.5f, 0.7999f, true}, {0.5f, 0.0f, true},    {0.1f, 0.9f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(camera->touchIsInsideOfActiveZone({c.x * w, c.y * h}), c.inside) << c.x << ", " << c.y;
}

TEST_F(GarageTest, TheOrbitPointCutsSineAndCosineWithHalvesToEven) {
    openGarage();
    camera->Radius = 1;
    camera->CameraHeight = 2;
    struct Case {
        float degrees, precision, x, z;
    };
    // 38.6821861° has a sine of exactly 0.625: 62.5 hundredths go to 62, not 63.
    // 3.58332157° has a sine of exactly 0.0625: 62.5 thousandths go to 62.
    const Case cases[] = {{38.6821861f, 100, 0.62f, 0.78f},
                          {3.58332157f, 1000, 0.062f, 0.998f},
                          {45, 100, 0.71f, 0.71f},
                          {45, 1000, 0.707f, 0.707f},
                          {180, 1000, 0, -1}};
    for (const Case& c : cases) {
        const zw::Vec3 p = camera->orbitPoint(c.degrees, c.precision);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.degrees << " / " << c.precision;
        EXPECT_FLOAT_EQ(p.z, c.z) << c.degrees << " / " << c.precision;
        EXPECT_FLOAT_EQ(p.y, 2);
    }
    camera->Radius = 5;
    EXPECT_FLOAT_EQ(camera->orbitPoint(38.6821861f, 100).x, 5 * 0.62f);
}

TEST_F(GarageTest, TheMainViewEasesTowardTheCarsMainAnchor) {
    openGarage();
    frames(600);
    const zw::Vec3 at = cam->transform().position();
    // The anchor at (3, 1.5, 3) on the stand at the origin; the height is its local y + 2.
    EXPECT_NEAR(at.x, 3, 0.01f);
    EXPECT_NEAR(at.y, 3.5f, 0.01f);
    EXPECT_NEAR(at.z, 3, 0.01f);
    EXPECT_FLOAT_EQ(camera->Radius, 5);
}

TEST_F(GarageTest, AFlyToRunsItsThreeStagesAndHoldsTheCloseView) {
    PlayerInfo::MONEY = 1000;
    openGarage();
    frames(300); // settled in the main view
    garage->UpgradeUndercarriage();
    ASSERT_TRUE(camera->showStartRadiusPosition);
    EXPECT_FALSE(camera->showMainView);
    zw::SceneObject* anchor = garage->currentCar->get<CarCameraControl>()->WheelsCamPosition.get();
    ASSERT_EQ(camera->FinishPosition.get(), anchor);

    // A second purchase while flying does not redirect the camera.
    garage->UpgradeWeapon();
    EXPECT_EQ(camera->FinishPosition.get(), anchor);

    int stage = 1, frame = 0;
    std::vector<int> seen{1};
    for (; frame < 3000; ++frame) {
        frames(1);
        const int now = camera->showStartRadiusPosition ? 1
                        : camera->showFinishRadiusPosition ? 2
                        : camera->showFinishPosition ? 3
                                                     : 0;
        if (now != stage) {
            seen.push_back(now);
            stage = now;
        }
        if (stage == 2) { // along the circle
            EXPECT_NEAR(horizontalDistance(cam->transform().position()), 5, 0.01f);
        }
        if (now == 0) break;
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_LT(frame, 3000);
    const zw::Vec3 at = cam->transform().position(), to = anchor->transform().position();
    EXPECT_NEAR(at.x, to.x, 0.051f);
    EXPECT_NEAR(at.y, to.y, 0.051f);
    EXPECT_NEAR(at.z, to.z, 0.051f);
    EXPECT_FLOAT_EQ(camera->smooth, 0.3f);
    EXPECT_FALSE(camera->showMainView);

    // The close view holds, and a purchase whose view the camera already has changes nothing.
    frames(120);
    EXPECT_NEAR(cam->transform().position().x, to.x, 0.051f);
    garage->UpgradeUndercarriage();
    EXPECT_FALSE(camera->showStartRadiusPosition || camera->showMainView);
}

TEST_F(GarageTest, ADragTakesOverFromAFlyToAndCirclesAtTheMainViewsHeight) {
    PlayerInfo::MONEY = 1000;
    openGarage();
    frames(300);
    garage->UpgradeMotor();
    frames(2);
    ASSERT_TRUE(camera->showStartRadiusPosition);
    const float yawBefore = cam->transform().eulerAngles().y;

    const float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    script().mouseDown({0.5f * w, 0.4f * h});
    frames(1); // records where the drag began
    EXPECT_TRUE(camera->showStartRadiusPosition);
    script().moveMouse({0.6f * w, 0.4f * h});
    frames(1);
    EXPECT_FALSE(camera->showMainView || camera->showStartRadiusPosition || camera->showFinishRadiusPosition ||
                 camera->showFinishPosition);
    const zw::Vec3 at = cam->transform().position();
    EXPECT_NEAR(horizontalDistance(at), 5, 0.01f);
    EXPECT_FLOAT_EQ(at.y, 3.5f); // the main anchor's local y + 2
    EXPECT_NEAR(zw::deltaAngle(yawBefore, cam->transform().eulerAngles().y), 0, 5.0f);
    EXPECT_FLOAT_EQ(camera->smooth, 0.1f) << "an interrupted fly-to leaves its smoothing";

    frames(30); // held to the right of where it went down: the camera keeps circling
    const float yawHeld = cam->transform().eulerAngles().y;
    EXPECT_GT(std::fabs(zw::deltaAngle(yawBefore, yawHeld)), 1.0f);
    script().mouseUp({0.6f * w, 0.4f * h});
    frames(1);
    EXPECT_FALSE(camera->moveCamByTouch);
    EXPECT_EQ(camera->oldTouchPoint.x, 0);
    frames(30);
    EXPECT_FLOAT_EQ(cam->transform().eulerAngles().y, yawHeld) << "idle after a drag";
}

TEST_F(GarageTest, ADragOutsideTheZoneDoesNothing) {
    openGarage();
    frames(300);
    const zw::Vec3 before = cam->transform().position();
    const float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    script().mouseDown({0.1f * w, 0.5f * h});
    frames(1);
    script().moveMouse({0.15f * w, 0.5f * h});
    frames(5);
    EXPECT_TRUE(camera->showMainView);
    EXPECT_NEAR(cam->transform().position().x, before.x, 0.01f);
}

TEST_F(GarageTest, WithTwoFingersDownTheSecondSteers) {
    openGarage();
    frames(300);
    const float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    script().touchDown({0.05f * w, 0.5f * h}); // outside the zone; also holds the mouse there
    const std::int64_t second = script().touchDown({0.5f * w, 0.5f * h});
    frames(1);
    EXPECT_FLOAT_EQ(camera->oldTouchPoint.x, 0.5f * w);
    script().touchMove(second, {0.55f * w, 0.5f * h});
    frames(1);
    EXPECT_FALSE(camera->showMainView);
    EXPECT_FLOAT_EQ(camera->newTouchPoint.x, 0.55f * w);
}

TEST_F(GarageTest, AFingerHeldStillStopsTheMainViewOnTheCircleKeepingItsYaw) {
    openGarage();
    frames(20); // still easing toward the main view
    const float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    script().touchDown({0.5f * w, 0.3f * h});
    frames(1); // where the finger went down; the main view still eases
    EXPECT_TRUE(camera->showMainView);
    const float yaw = cam->transform().eulerAngles().y;
    frames(1);
    EXPECT_FALSE(camera->showMainView);
    const zw::Vec3 at = cam->transform().position();
    EXPECT_NEAR(horizontalDistance(at), 5, 0.01f);
    EXPECT_FLOAT_EQ(at.y, 3.5f);
    EXPECT_NEAR(zw::deltaAngle(yaw, cam->transform().eulerAngles().y), 0, 0.5f);
}
