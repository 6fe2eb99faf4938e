// The title screen (the menu, assets/scenes/Menu.json), headless: the car stays on its turning stand
// and in view, Escape quits, and so does the Quit button.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/App.h"
#include "engine/render/Camera.h"
#include "engine/scene/register.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/register.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace {

// The vehicle tests' headless world with a UI on top, and the quit request cleared around
// each test.
class TitleScreenTest : public vehicle_test::VehicleTest {
protected:
    TitleScreenTest() {
        static const bool registered = [] {
            zw::registerSceneTypes(zw::TypeRegistry::global());
            zw::registerUiTypes(zw::TypeRegistry::global());
            return true;
        }();
        (void)registered;
        zw::App::clearQuit();
    }
    ~TitleScreenTest() override { zw::App::clearQuit(); }

    zw::ManualUiInput pointers;
    zw::UiSystem& ui = world.addSystem<zw::UiSystem>(&pointers);

    void load() {
        std::string err;
        ASSERT_TRUE(scenes.loadNow(world, "Menu", &err)) << err;
    }
};

} // namespace

TEST_F(TitleScreenTest, CarRestsOnItsStandAndStaysInViewAsTheCameraCirclesIt) {
    load();
    zw::SceneObject* car = world.find("Muscle");
    zw::SceneObject* lens = world.find("Lens");
    ASSERT_NE(car, nullptr);
    ASSERT_NE(lens, nullptr);
    const zw::Camera* cam = lens->get<zw::Camera>();
    ASSERT_NE(cam, nullptr);
    frames(60); // settles on its springs
    const zw::Vec3 rest = car->transform().position();
    const zw::Vec3 lens0 = lens->transform().position();
    EXPECT_GT(rest.y, 0.05f) << "on the stand, not through it";
    EXPECT_LT(rest.y, 0.4f);
    for (int second = 1; second <= 6; ++second) {
        frames(60);
        SCOPED_TRACE(second);
        const zw::Vec3 p = car->transform().position();
        // Held by the stand: neither fallen nor rolled off.
        EXPECT_NEAR(p.y, rest.y, 0.02f);
        EXPECT_LT((p - rest).magnitude(), 0.02f);
        // In the picture: in front of the lens, on the right half of the window, where the
        // menu leaves room.
        const zw::Vec3 s = cam->worldToScreenPoint(p);
        EXPECT_GT(s.z, 0);
        EXPECT_GT(s.x, 640);
        EXPECT_LT(s.x, 1280);
        EXPECT_GT(s.y, 0);
        EXPECT_LT(s.y, 720);
    }
    // The view has gone round: 0.05 turns a second for six seconds is 108 degrees.
    const zw::Vec3 a = lens0, b = lens->transform().position();
    const float turned = std::acos(zw::Vec3::dot(zw::Vec3{a.x, 0, a.z}.normalized(), zw::Vec3{b.x, 0, b.z}.normalized())) * zw::kRad2Deg;
    EXPECT_NEAR(turned, 108, 2);
    EXPECT_FALSE(zw::App::quitRequested());
}

TEST_F(TitleScreenTest, EscapeQuits) {
    load();
    frames(10);
    EXPECT_FALSE(zw::App::quitRequested());
    keys->hold(zw::Key::Escape);
    frames(1);
    EXPECT_TRUE(zw::App::quitRequested());
}

TEST_F(TitleScreenTest, QuitButtonQuits) {
    load();
    frames(2);
    zw::SceneObject* quit = world.find("QuitButton");
    ASSERT_NE(quit, nullptr);
    ASSERT_NE(quit->get<zw::Button>(), nullptr);
    // The other buttons leave it alone; only Quit quits.
    const zw::Rect2D r = quit->get<zw::UiRect>()->screenRect();
    const zw::Vec2 centre = r.center();
    EXPECT_EQ(ui.hitTest(centre), quit);
    pointers.tap(0, centre);
    frames(1);
    EXPECT_TRUE(zw::App::quitRequested());
}

TEST_F(TitleScreenTest, EscapeClosesAnOpenDialogBeforeItQuits) {
    load();
    frames(2);
    world.find("OptionsButton")->get<zw::Button>()->click();
    frames(1);
    zw::SceneObject* options = world.find("OptionsPanel");
    ASSERT_NE(options, nullptr);
    world.find("ExtrasButton")->get<zw::Button>()->click(); // under the shade, as code may still
    frames(1);
    keys->hold(zw::Key::Escape);
    frames(1);
    keys->release(zw::Key::Escape);
    frames(1);
    EXPECT_EQ(world.find("ExtrasPanel"), nullptr) << "the last one listed closes first";
    EXPECT_NE(world.find("OptionsPanel"), nullptr);
    EXPECT_FALSE(zw::App::quitRequested());
    keys->hold(zw::Key::Escape);
    frames(1);
    keys->release(zw::Key::Escape);
    frames(1);
    EXPECT_EQ(world.find("OptionsPanel"), nullptr);
    EXPECT_FALSE(zw::App::quitRequested());
    keys->hold(zw::Key::Escape);
    frames(1);
    EXPECT_TRUE(zw::App::quitRequested());
}
