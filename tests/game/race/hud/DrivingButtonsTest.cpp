// The on-screen driving buttons: each sets its flag on the driven car while held, alongside the
// keys; the NO2 button goes away, and lets go of NO2 first, once the car has none.
#include "HudFixture.h"
#include "game/race/CarControlButton.h"
#include "game/vehicle/CarInputControl.h"

namespace hud_test {
namespace {

// HudTest is built first, so the car exists when input is bound in the initialiser list. The tests
// call the pointer handlers directly, with no pointer system in between.
class DrivingButtonsTest : public HudTest {
protected:
    DrivingButtonsTest() : input(car.root->add<CarInputControl>()) {
        car.sim->carInputControl = &input; // the simulation took its input at start, before this one
        steps(1);
    }

    // The button is given the race and not the car: it reaches the driven car through the race
    // controller, so a race without a car leaves it idle.
    CarControlButton& button(CarControlButton::CarControl kind) {
        zw::SceneObject& o = world.create("Button");
        auto& b = o.add<CarControlButton>();
        b.carControlType = kind;
        b.raceController = &race.object();
        return b;
    }
    // The five on-screen flags, in CarControl order.
    std::array<bool, 5> flags() const {
        // Right comes before left, as in the enum. The tests use the enum's number as an index
        // here, so reordering one means reordering the other.
        return {input.MOBILE_BUTTON_isGas, input.MOBILE_BUTTON_isBrake, input.MOBILE_BUTTON_isSteerRight,
                input.MOBILE_BUTTON_isSteerLeft, input.MOBILE_BUTTON_isNO2};
    }

    CarInputControl& input;
    zw::Pointer finger;
};

// All five flags are compared at once, so a button that also writes another's flag fails. Numbers
// 0 to 4 are the real kinds; 7 lies outside them and must end in no write.
TEST_F(DrivingButtonsTest, EachButtonHoldsItsOwnFlagFromPointerDownToUp) {
    car.sim->NO2isEquipped = true; // so the NO2 button stays
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        auto& b = button(static_cast<CarControlButton::CarControl>(kind));
        std::array<bool, 5> expected{};
        b.onPointerDown(finger);
        expected[static_cast<std::size_t>(kind)] = true;
        EXPECT_EQ(flags(), expected);
        steps(3);
        EXPECT_EQ(flags(), expected) << "held across frames";
        b.onPointerUp(finger);
        EXPECT_EQ(flags(), (std::array<bool, 5>{}));
        world.destroyImmediate(b.object());
    }
    auto& odd = button(static_cast<CarControlButton::CarControl>(7));
    odd.onPointerDown(finger);
    EXPECT_EQ(flags(), (std::array<bool, 5>{})) << "an unknown kind writes nothing";
}

// Key and button are kept apart and joined in isGas when a frame runs: letting go of the button
// clears its own flag, and isGas stays true until the key is up too.
TEST_F(DrivingButtonsTest, ReleasingTheGasButtonWhileUpIsHeldKeepsTheCarOnTheGas) {
    auto& gas = button(CarControlButton::CarControl::Gas);
    keys->hold(zw::Key::Up);
    gas.onPointerDown(finger);
    steps(1);
    EXPECT_TRUE(input.isGas);
    gas.onPointerUp(finger);
    steps(1);
    EXPECT_FALSE(input.MOBILE_BUTTON_isGas);
    EXPECT_TRUE(input.isGas) << "the key still holds it";
    keys->release(zw::Key::Up);
    steps(1);
    EXPECT_FALSE(input.isGas);
}

TEST_F(DrivingButtonsTest, ButtonsWriteNothingBeforeTheRaceHasACar) {
    race.currentCar = nullptr;
    auto& gas = button(CarControlButton::CarControl::Gas);
    gas.onPointerDown(finger);
    EXPECT_FALSE(input.MOBILE_BUTTON_isGas);
    auto& no2 = button(CarControlButton::CarControl::NO2);
    steps(1);
    EXPECT_TRUE(no2.object().activeSelf()) << "no car known: the NO2 button waits";
}

TEST_F(DrivingButtonsTest, TheNO2ButtonGoesInTheFirstFrameOnACarWithoutNO2) {
    car.sim->NO2isEquipped = false;
    auto& no2 = button(CarControlButton::CarControl::NO2);
    auto& gas = button(CarControlButton::CarControl::Gas);
    steps(1);
    EXPECT_FALSE(no2.object().activeSelf());
    EXPECT_FALSE(input.MOBILE_BUTTON_isNO2);
    EXPECT_TRUE(gas.object().activeSelf()) << "only the NO2 button checks the tank";
}

// A tank of 0.1 s lasts about 5 frames of 0.02 s; the limit of 50 ends the loop if it never runs
// dry. The finger is not lifted, so the button has to clear its flag itself as it goes, or the car
// would go on asking for NO2.
TEST_F(DrivingButtonsTest, ATankRunningDryUnderTheFingerStopsNO2AtOnceAndTheButtonVanishes) {
    car.sim->NO2TimeMax = car.sim->NO2Time = 0.1f;
    car.sim->NO2isEquipped = true;
    car.sim->controlIsActive = true;
    auto& no2 = button(CarControlButton::CarControl::NO2);
    no2.onPointerDown(finger);
    steps(1);
    EXPECT_TRUE(input.isNO2);
    EXPECT_TRUE(no2.object().activeSelf());
    int frames = 0;
    while (car.sim->NO2isEquipped && frames < 50) {
        steps(1);
        ++frames;
    }
    ASSERT_FALSE(car.sim->NO2isEquipped) << "the tank ran dry";
    // One frame more, as the button may have looked at the tank before the simulation emptied it.
    steps(1);
    EXPECT_FALSE(no2.object().activeSelf());
    EXPECT_FALSE(input.MOBILE_BUTTON_isNO2) << "cleared though no pointer-up ever came";
    EXPECT_FALSE(input.isNO2);
}

} // namespace
} // namespace hud_test
