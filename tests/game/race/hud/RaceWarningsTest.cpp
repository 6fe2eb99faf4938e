// The race's warnings: the temperature gauge's pulse and the red edge with its beep as the
// engine's running time runs out, and the "Back up!" hint for a car stuck with the gas held.
#include "HudFixture.h"
#include "engine/ui/Image.h"
#include "game/race/hud/RaceWarnings.h"
#include "game/vehicle/CarInputControl.h"

namespace {

class RaceWarningsTest : public hud_test::HudTest {
protected:
    RaceWarningsTest() {
        zw::SceneObject& o = world.create("Warnings");
        warnings = &o.add<RaceWarnings>();
        warnings->raceController = &race.object();
        gauge = &world.create("Gauge");
        edge = &world.create("Edge");
        edge->add<zw::Image>().color = {1, 0, 0, 0.5f};
        hint = &world.create("Hint");
        beep = &world.create("Beep").add<zw::SoundSource>();
        std::string err;
        beep->clip = zw::Assets::load<zw::SoundClip>("sounds/thud", err);
        warnings->temperatureGauge = gauge;
        warnings->redEdge = edge;
        warnings->warningBeep = beep;
        warnings->backUpHint = hint;
        input = &car.root->add<CarInputControl>();
        car.sim->carInputControl = input;
        car.sim->canBeOverheated = true;
        car.sim->controlIsActive = true;
        steps(1);
    }
    RaceWarnings* warnings = nullptr;
    zw::SceneObject *gauge = nullptr, *edge = nullptr, *hint = nullptr;
    zw::SoundSource* beep = nullptr;
    CarInputControl* input = nullptr;
};

TEST_F(RaceWarningsTest, TheWarningsGrowAsTheRunningTimeRunsOut) {
    const struct {
        float left; // of 100 s
        bool pulsing, alarmed;
    } cases[] = {{100, false, false}, {26, false, false}, {24, true, false}, {11, true, false}, {9, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        car.sim->maxTimeBeforeBurnout = 100;
        car.sim->timeBeforeBurnout = c.left;
        beep->stop();
        float biggest = 0;
        for (int i = 0; i < 25; ++i) { // half a second: at least one whole beat
            car.sim->timeBeforeBurnout = c.left;
            steps(1);
            biggest = std::max(biggest, gauge->transform().localScale().x);
        }
        EXPECT_EQ(warnings->pulsing(), c.pulsing);
        EXPECT_EQ(warnings->alarmed(), c.alarmed);
        EXPECT_EQ(biggest > 1.05f, c.pulsing) << "the gauge grows at the top of a beat";
        EXPECT_EQ(edge->activeSelf(), c.alarmed);
        EXPECT_EQ(beep->playing(), c.alarmed);
    }
    car.sim->isOverheated = true; // over: every warning goes
    steps(1);
    EXPECT_FALSE(edge->activeSelf());
    EXPECT_FLOAT_EQ(gauge->transform().localScale().x, 1);
}

TEST_F(RaceWarningsTest, BackUpShowsAfterASecondAndAHalfStuckWithTheGasHeld) {
    car.sim->maxTimeBeforeBurnout = 1000;
    car.sim->timeBeforeBurnout = 1000;
    input->MOBILE_BUTTON_isGas = true;
    steps(70); // 1.4 s at a standstill
    EXPECT_FALSE(hint->activeSelf());
    steps(10);
    EXPECT_TRUE(hint->activeSelf());
    input->MOBILE_BUTTON_isGas = false; // let go: the hint goes
    steps(2);
    EXPECT_FALSE(hint->activeSelf());
    input->MOBILE_BUTTON_isGas = true;
    steps(40);
    car.body->setVelocity({0, 0, 3}); // moving again before the time is up: no hint
    steps(60);
    EXPECT_FALSE(hint->activeSelf());
}

} // namespace
