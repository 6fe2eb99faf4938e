// The button-driven orbit camera and its hold buttons: which flag a button holds, which of two
// opposite flags wins, per-frame steps that ignore the frame time, and the two log lines of a
// look-at with a reference missing.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Pointer.h"
#include "game/garage/ExtendedButton.h"
#include "game/garage/GARAGE_CameraControl.h"
#include "game/garage/btnExtended.h"
#include "tests/game/garage/UpgradeCarFixture.h"

using namespace garage_test;

namespace {

// Each test builds a control, a camera and a centre in code, then either presses buttons or sets
// the control's flags directly and runs frames. The two ways meet in the flags: a button only
// holds one, and the control turns the flags into movement on the next frames. A button finds its
// control during a frame, so one must run between creating it and pressing it.
class OrbitButtonsTest : public UpgradeTest {
protected:
    GARAGE_CameraControl* control = nullptr;
    zw::Camera* camera = nullptr;
    zw::SceneObject* centre = nullptr;

    // The object name matters, since the buttons look for the control on "EventSystem". The camera
    // starts 6 behind and 2 above the centre, and the expected positions in the tests follow from
    // that.
    void build() {
        zw::SceneObject& events = world.create("EventSystem");
        control = &events.add<GARAGE_CameraControl>();
        zw::SceneObject& camObject = world.create("OrbitCamera");
        camObject.transform().setPosition({0, 2, -6});
        camera = &camObject.add<zw::Camera>();
        camera->fieldOfView = 60;
        centre = &world.create("Centre");
        control->Current_camera = camera;
        control->rotationCenter = centre;
        control->rotationSpeed = 2;
    }
    ExtendedButton& button(ExtendedButton::ControlType type) {
        auto& b = world.create("Button").add<ExtendedButton>();
        b.buttonCameraControlType = type;
        return b;
    }
};

} // namespace

TEST_F(OrbitButtonsTest, EachButtonHoldsItsOwnFlagWhileDown) {
    build();
    using T = ExtendedButton::ControlType;
    // Ties a button type to the flag it should hold, as a pointer to member, so one loop covers
    // all six.
    struct Case {
        T type;
        bool GARAGE_CameraControl::*flag;
    };
    const Case cases[] = {{T::Up, &GARAGE_CameraControl::isRotatingUp},     {T::Down, &GARAGE_CameraControl::isRotatingDown},
                          {T::Right, &GARAGE_CameraControl::isRotatingRight}, {T::Left, &GARAGE_CameraControl::isRotatingLeft},
                          {T::In, &GARAGE_CameraControl::isZoomingIn},       {T::Out, &GARAGE_CameraControl::isZoomingOut}};
    std::vector<ExtendedButton*> buttons;
    for (const Case& c : cases) buttons.push_back(&button(c.type));
    frames(1); // the buttons find the control on "EventSystem"
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_EQ(buttons[i]->cameraControl.get(), control);
        buttons[i]->onPointerDown(zw::Pointer{});
        // Checks all six flags after each press: the button's own must be on and the other five
        // off. Each button is released before the next goes down, so none is left over.
        for (std::size_t j = 0; j < std::size(cases); ++j) EXPECT_EQ(control->*cases[j].flag, i == j) << i << " " << j;
        buttons[i]->onPointerUp(zw::Pointer{});
        EXPECT_FALSE(control->*cases[i].flag);
    }
}

TEST_F(OrbitButtonsTest, TwoButtonsOfOneTypeShareTheFlag) {
    build();
    auto& a = button(ExtendedButton::ControlType::Left);
    auto& b = button(ExtendedButton::ControlType::Left);
    frames(1);
    a.onPointerDown(zw::Pointer{});
    b.onPointerDown(zw::Pointer{});
    b.onPointerUp(zw::Pointer{});
    // The flag is a plain bool and not a count of presses, so b's release clears it although a is
    // still down.
    EXPECT_FALSE(control->isRotatingLeft) << "releasing either stops the turn";
}

TEST_F(OrbitButtonsTest, LeftWinsOverRightAndTurnsAboutTheCentre) {
    build();
    frames(1);
    // With both on, the end position tells who won: left ends at x = -6, right would end at +6,
    // and turns that cancelled out would leave the camera at z = -6.
    control->isRotatingLeft = control->isRotatingRight = true;
    frames(45); // 90 degrees at 2 per frame
    const zw::Vec3 at = camera->transform().position();
    // A positive turn carries -z (where the camera stood) toward -x.
    EXPECT_NEAR(at.x, -6, 1e-3f);
    EXPECT_NEAR(at.z, 0, 1e-3f);
    EXPECT_NEAR(at.y, 2, 1e-5f);
    EXPECT_NEAR(camera->transform().eulerAngles().y, 90, 1e-2f) << "turns with its position";
}

TEST_F(OrbitButtonsTest, StepsArePerFrameWhateverTheFrameRate) {
    for (float dt : {1.0f / 30, 1.0f / 120}) {
        build();
        frames(1);
        // Both opposite pairs are held at once, so the results below also show that zooming in
        // beats zooming out and up beats down.
        control->isZoomingIn = control->isZoomingOut = true;
        control->isRotatingUp = control->isRotatingDown = true;
        const float y0 = camera->transform().position().y;
        for (int i = 0; i < 30; ++i) world.frame(dt);
        // One degree a frame: 60 less 30 frames leaves 30, at either frame rate.
        EXPECT_FLOAT_EQ(camera->fieldOfView, 30) << dt;
        // Each frame climbs rotationSpeed / 50, here 0.04, so 30 frames climb 1.2.
        EXPECT_NEAR(camera->transform().position().y - y0, 30 * 2.0f / 50, 1e-4f) << dt;
        // Loops over a copy of the root list, since destroying objects may change the original.
        // The world is emptied so that the next pass does not build a second "EventSystem" beside
        // the first.
        for (zw::SceneObject* root : std::vector<zw::SceneObject*>(world.roots())) world.destroy(*root);
        frames(1);
    }
}

TEST_F(OrbitButtonsTest, LookingAtAMissingCentreLogsBothReferences) {
    build();
    frames(1);
    control->lookOnRotationCenter();
    const zw::Vec3 f = camera->transform().forward();
    EXPECT_NEAR(f.x, 0, 1e-5f);
    // From (0, 2, -6) to the origin the direction is (0, -2, 6), whose length is the square root
    // of 40, so z comes to about 0.949.
    EXPECT_NEAR(f.z, 6 / std::sqrt(40.0f), 1e-4f);

    // Cleared so that the count below covers only the second look-at.
    zw::Log::clear();
    control->rotationCenter = nullptr;
    control->lookOnRotationCenter();
    const auto lines = zw::Log::lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "EventSystem: Camera = OrbitCamera");
    EXPECT_EQ(lines[1], "EventSystem: rotationCenter = null");
}

// Needs neither build() nor a frame, because the pointer handlers set the flag themselves.
TEST_F(OrbitButtonsTest, TheHoldButtonRecordsWhetherItIsHeld) {
    auto& b = world.create("Hold").add<btnExtended>();
    b.onPointerDown(zw::Pointer{});
    EXPECT_TRUE(b.buttonPressed);
    b.onPointerUp(zw::Pointer{});
    EXPECT_FALSE(b.buttonPressed);
    // The two button classes number their directions differently, Left being 2 in one and 3 in the
    // other, so a stored number cannot be carried from one enum to the other.
    EXPECT_EQ(static_cast<int>(btnExtended::ButtonControlType::Left), 2);
    EXPECT_EQ(static_cast<int>(ExtendedButton::ControlType::Left), 3);
}
