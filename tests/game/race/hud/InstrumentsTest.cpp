// The dashboard: read-outs and needles refreshed every physics step, the hit points and the
// lamps every frame, the frame-rate read-out and the stand-alone temperature bar.
#include "HudFixture.h"
#include "game/race/hud/CheckEngineLampScript.h"
#include "game/race/hud/FPSMeter.h"
#include "game/race/hud/HPBarScript.h"
#include "game/race/hud/NO2ArrowScript.h"
#include "game/race/hud/OverheatedLampScript.h"
#include "game/race/hud/SpeedArrowScript.h"
#include "game/race/hud/SpeedmeterScript.h"
#include "game/race/hud/TArrowScript.h"
#include "game/race/hud/TemperatureArrowScript.h"

namespace hud_test {
namespace {

using InstrumentsTest = HudTest;

// Up to 240 the expected angle is 90 - 0.75 × shown: 120 gives 90 - 90 = 0 and 240 gives 90 - 180
// = -90. At 300 the same line would give -135, so that case proves the needle stops at its end.
TEST_F(InstrumentsTest, SpeedNeedleIsTheSmoothedReadOutFromPlus90AtRestToMinus90At240AndNoFurther) {
    auto& meter = instrument<SpeedmeterScript>("Speed");
    meter.raceControlObject = &race.object();
    auto& needle = instrument<SpeedArrowScript>("Needle");
    needle.raceControlObject = &race.object();
    struct Case {
        float shown; // read-out units: world speed × 4
        float angle;
    } cases[] = {{0, 90}, {120, 0}, {240, -90}, {300, -90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // World speed is a quarter of the read-out, so 240 on the dial needs a velocity of 60.
        car.body->setVelocity({0, 0, c.shown / 4});
        steps(10); // the whole ring of ten samples holds this speed
        EXPECT_NEAR(needle.speed, c.shown, 0.05f);
        EXPECT_NEAR(needle.arrowRotationAngle, c.angle, 0.05f);
        EXPECT_NEAR(turn(needle), c.angle, 0.05f);
        EXPECT_EQ(text(meter), std::to_string(static_cast<int>(c.shown)));
    }
    // One step after a jump from 300 to 0, nine of the ten samples still read 300.
    car.body->setVelocity({0, 0, 0});
    steps(1);
    // The mean of the ring is (9 × 300 + 0) / 10 = 270, while the digits beside it drop to 0 in
    // the same step.
    EXPECT_NEAR(needle.speed, 270, 0.05f);
    EXPECT_EQ(text(meter), "0") << "the number itself is not smoothed";
}

// The speeds are eighths, which a float holds exactly, so × 4 lands on true halves: 30.125 gives
// 120.5 and reads 120, 30.375 gives 121.5 and reads 122. Rounding halves up would show 121 for the
// first. 0.1 gives 0.4 and reads 0.
TEST_F(InstrumentsTest, SpeedReadOutRoundsHalvesToEven) {
    auto& meter = instrument<SpeedmeterScript>("Speed");
    meter.raceControlObject = &race.object();
    for (auto [v, shown] : {std::pair{30.125f, "120"}, {30.375f, "122"}, {0.1f, "0"}}) {
        car.body->setVelocity({0, 0, v});
        steps(1);
        // An assert, because any drift in the speed would move the product off the exact half and
        // the text check below would no longer test the tie.
        ASSERT_FLOAT_EQ(meter.velocity, v) << "the sled keeps its speed exactly";
        EXPECT_EQ(text(meter), shown) << v;
    }
}

// The two needles mirror each other. Temperature turns to 80 × left / max - 40, so 75 of 100 gives
// 20; NO2 turns to 40 - 80 × left / max, so 4 of 8 gives 0. A maximum of 0 has no ratio and must
// still land on the empty end, 40.
TEST_F(InstrumentsTest, TemperatureAndNO2NeedlesSwingOver80DegreesInWholeDegrees) {
    auto& temp = instrument<TArrowScript>("Temperature");
    temp.raceControlObject = &race.object();
    auto& no2 = instrument<NO2ArrowScript>("NO2");
    no2.raceControlObject = &race.object();
    struct Case {
        const char* what;
        float timeLeft, maxTime, tempAngle;
        float no2Left, no2Max, no2Angle;
    } cases[] = {
        {"cool, full tank", 100, 100, 40, 8, 8, -40},
        {"a quarter used, half a tank", 75, 100, 20, 4, 8, 0},
        {"overheated, empty tank", 0, 100, -40, 0, 8, 40},
        {"half-degree: 87.5 % left is 30, a tank of 1/160 used reads round(-39.5) = -40", 87.5f, 100, 30,
         159, 160, -40},
        {"no tank at all reads empty", 50, 100, 0, 0, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The values go straight into the simulation, and timeBeforeBurnout is compared exactly
        // after the step, so the step itself must not use up any running time.
        car.sim->timeBeforeBurnout = c.timeLeft;
        car.sim->maxTimeBeforeBurnout = c.maxTime;
        car.sim->NO2Time = c.no2Left;
        car.sim->NO2TimeMax = c.no2Max;
        // One step is enough here: unlike the speed needle, these two show the new value at once,
        // with no samples to flush.
        steps(1);
        EXPECT_EQ(temp.timeBeforeBurnout, c.timeLeft);
        EXPECT_FLOAT_EQ(turn(temp), c.tempAngle);
        EXPECT_EQ(no2.maxNO2Time, c.no2Max);
        EXPECT_NEAR(turn(no2), c.no2Angle, 1e-3f);
    }
}

// None of the three gets its raceControlObject. The dashes make any write to a label visible, and
// the car moves at 10 so that a meter that did find it would read 40.
TEST_F(InstrumentsTest, InstrumentsWithoutARaceControllerLeaveTheirObjectsAlone) {
    auto& meter = instrument<SpeedmeterScript>("Speed");
    auto& temp = instrument<TArrowScript>("Temperature");
    auto& hpBar = instrument<HPBarScript>("HP");
    meter.get<zw::TextLabel>()->text = "-";
    hpBar.get<zw::TextLabel>()->text = "-";
    car.body->setVelocity({0, 0, 10});
    steps(3);
    EXPECT_EQ(text(meter), "-");
    EXPECT_EQ(text(hpBar), "-");
    EXPECT_FLOAT_EQ(turn(temp), 0);
}

// Lamps on ratios of what is left: the check-engine lamp on hit points, the overheating lamp
// on the engine's running time.
TEST_F(InstrumentsTest, LampsAreOffWithPlentyLeftBlinkBelow15PercentAndStayOnAtExactlyZero) {
    // The lamps are objects of their own, apart from the scripts that switch them, so a dark lamp
    // leaves its script's object active.
    zw::SceneObject& engineLamp = world.create("CheckEngine");
    zw::SceneObject& heatLamp = world.create("Overheated");
    auto& check = instrument<CheckEngineLampScript>("CheckEngineScript");
    check.RaceControlObject = &race.object();
    check.CheckEngineLamp = &engineLamp;
    auto& heat = instrument<OverheatedLampScript>("OverheatedScript");
    heat.raceControlObject = &race.object();
    heat.OverheatedLamp = &heatLamp;
    enum Expect { Off, On, Blinks };
    struct Case {
        const char* what;
        float left, full;
        Expect lamp;
    } cases[] = {{"full", 10, 10, Off},     {"10 %", 1, 10, Blinks},  {"exactly 0", 0, 10, On},
                 {"below 0", -1, 10, Off},  {"both 0", 0, 0, Off},    {"just under 15 %", 1.49f, 10, Blinks},
                 {"exactly 15 %", 1.5f, 10, Off}};
    // The band is open at both ends: 1.49 of 10 blinks but 1.5 does not, and 0 is steadily lit
    // while -1 is dark. With 0 of 0 the lamp stays dark although nothing is left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Running each case from both states shows that a steady lamp is really driven to its
        // state, not merely left as it was found.
        for (bool startOn : {false, true}) {
            // Both lamps get the same pair of numbers, so one table covers hit points and running
            // time alike.
            car.sim->hp = c.left;
            car.sim->maxHp = c.full;
            car.sim->timeBeforeBurnout = c.left;
            car.sim->maxTimeBeforeBurnout = c.full;
            engineLamp.setActive(startOn);
            heatLamp.setActive(startOn);
            // Without this reset, time left over from an earlier case would shift the blink. From
            // 0, the 20 frames below make 0.4 s, enough for one change at the 17th frame but not
            // for a second at the 34th.
            check.blinkTime = heat.blinkTime = 0;
            bool changedEngine = false, changedHeat = false;
            for (int i = 0; i < 20; ++i) {
                steps(1);
                changedEngine |= engineLamp.activeSelf() != startOn;
                changedHeat |= heatLamp.activeSelf() != startOn;
            }
            if (c.lamp == Blinks) {
                EXPECT_TRUE(changedEngine && changedHeat) << "blinking from " << startOn;
            } else {
                EXPECT_EQ(engineLamp.activeSelf(), c.lamp == On);
                EXPECT_EQ(heatLamp.activeSelf(), c.lamp == On);
            }
        }
    }
}

TEST_F(InstrumentsTest, ALampChangesEveryThirdOfASecondAndItsClockSurvivesLeavingTheBand) {
    zw::SceneObject& lamp = world.create("CheckEngine");
    lamp.setActive(false);
    auto& check = instrument<CheckEngineLampScript>("CheckEngineScript");
    check.RaceControlObject = &race.object();
    check.CheckEngineLamp = &lamp;
    car.sim->maxHp = 10;
    // 1 of 10 is 10 %, inside the blinking band; the lamp was set dark beforehand, so its first
    // change lights it.
    car.sim->hp = 1;
    // Frames of 0.02 s: the clock passes 1/3 s (strictly) at its 17th frame.
    steps(16);
    EXPECT_FALSE(lamp.activeSelf());
    steps(1);
    EXPECT_TRUE(lamp.activeSelf());
    steps(16);
    EXPECT_TRUE(lamp.activeSelf());
    steps(1);
    EXPECT_FALSE(lamp.activeSelf());
    // Ten frames into the next period the car is repaired, then damaged again: the clock
    // goes on from 0.2 s and changes the lamp 7 frames later, not 17.
    steps(10);
    car.sim->hp = 10;
    steps(5);
    EXPECT_FALSE(lamp.activeSelf());
    // Ten frames make exactly 0.2 s, so the clock went back to 0 at the last change; carrying over
    // the excess of 0.34 - 1/3 would show here. The five healthy frames added nothing.
    EXPECT_NEAR(check.blinkTime, 0.2f, 1e-4f);
    car.sim->hp = 1;
    // 0.2 + 6 × 0.02 = 0.32 is still short of 1/3; the seventh frame reaches 0.34 and switches the
    // lamp.
    steps(6);
    EXPECT_FALSE(lamp.activeSelf());
    steps(1);
    EXPECT_TRUE(lamp.activeSelf());
}

TEST_F(InstrumentsTest, HitPointsFlashOnEveryChangeAndASecondHitRestartsTheFlash) {
    auto& bar = instrument<HPBarScript>("HP");
    bar.raceControlObject = &race.object();
    auto& rect = *bar.get<zw::UiRect>();
    car.sim->hp = 10;
    steps(1);
    EXPECT_TRUE(bar.isHPChanged) << "hp starts at 0: the race opens with a flash";
    EXPECT_EQ(text(bar), "10");
    // The timer runs at twice the frame time, 0.04 a frame, so 1 + 11 frames give 0.48.
    steps(11); // timer 0.48: half way to orange and shrunk
    EXPECT_NEAR(bar.get<zw::TextLabel>()->color.g, 1 - 0.61f * 0.48f, 1e-4f);
    // The lower anchor moves inward from 0.32 towards 0.39 as the timer goes from 0 to 1, which is
    // what shrinks the label: 0.32 + 0.07 × 0.48 = 0.3536.
    EXPECT_NEAR(rect.anchorMin.x, 0.32f + 0.07f * 0.48f, 1e-4f);

    car.sim->hp = 8.5f; // a box hit while the flash runs
    steps(1);
    EXPECT_EQ(text(bar), "8") << "8.5 rounds to the even 8";
    EXPECT_NEAR(bar.getHighlightTimer_current(), 0.04f, 1e-5f) << "restarted, then one frame";
    // With the frame already run this makes 24, a timer of 0.96, so the flash must still be on.
    steps(23);
    EXPECT_TRUE(bar.isHPChanged);
    steps(1); // the 25th frame of 0.02 s brings the doubled timer to 1
    EXPECT_FALSE(bar.isHPChanged);
    const zw::Color last = bar.get<zw::TextLabel>()->color;
    const zw::Vec2 lastMin = rect.anchorMin;
    // Extra frames after the end, to show that nothing puts the label back to its resting look.
    steps(5);
    EXPECT_EQ(bar.get<zw::TextLabel>()->color, last) << "the label keeps its last frame's look";
    EXPECT_EQ(rect.anchorMin, lastMin);
    EXPECT_NEAR(lastMin.x, 0.39f, 1e-3f) << "the timer stops at its peak";
    EXPECT_NEAR(last.g, 0.39f, 1e-3f);
}

TEST_F(InstrumentsTest, FrameRateReadsTheSteadyRateItIsGiven) {
    for (const int rate : {60, 30}) {
        SCOPED_TRACE(rate);
        zw::SceneObject& o = world.create("FPS" + std::to_string(rate));
        o.add<zw::UiRect>();
        auto& label = o.add<zw::TextLabel>();
        auto& meter = o.add<FPSMeter>();
        std::vector<std::string> shown;
        // Three seconds of frames at either rate.
        for (int i = 0; i < 3 * rate; ++i) {
            world.frame(1.0f / static_cast<float>(rate));
            // Only changes of the text are recorded, so the list compared below also fails on any
            // wrong value shown for a moment between the opening 0 and the steady rate.
            if (!label.text.empty() && (shown.empty() || shown.back() != label.text)) shown.push_back(label.text);
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"0", std::to_string(rate)}));
        EXPECT_NEAR(meter.fps, static_cast<float>(rate), 0.01f);
    }
}

TEST_F(InstrumentsTest, StandAloneTemperatureBarRisesNinetyUnitsOverFiveThousandStepsThenShowsItsSign) {
    zw::SceneObject& o = world.create("TempBar");
    // The start height is not 0, so the rise must be added to it, and z starts at 3 so that the
    // move to 0 can be seen.
    o.transform().setPosition({7, 10, 3});
    auto& image = o.add<zw::Image>();
    image.color = {0.2f, 0.9f, 0.1f, 0.8f};
    auto& back = world.create("TempBack").add<zw::Image>();
    auto& sign = world.create("GameOver").add<zw::TextLabel>();
    auto& bar = o.add<TemperatureArrowScript>();
    bar.tempBar = &back;
    bar.gameOverSign = &sign;
    // The first step records the starting height and alpha and hides the sign by its alpha alone.
    steps(1);
    EXPECT_EQ(sign.color, (zw::Color{255, 0, 0, 0}));
    EXPECT_FLOAT_EQ(bar.initialY, 10);
    EXPECT_FLOAT_EQ(bar.initialAlpha, 0.8f);
    // 90 units over 5,000 steps is 0.018 a step, so 2,500 steps add 45 to the starting 10.
    steps(2499); // 2,500 steps: half way
    EXPECT_NEAR(o.transform().position().y, 55, 0.05f);
    EXPECT_NEAR(o.transform().position().z, 0, 1e-6f) << "moved to z = 0";
    EXPECT_NEAR(image.color.r, 0.2f + 0.8f, 1e-3f);
    EXPECT_NEAR(image.color.g, 0.9f - 0.4f, 1e-3f);
    EXPECT_EQ(image.color.a, 255);
    EXPECT_EQ(back.color, image.color);
    // Now at step 4,980, where 10 + 4,980 × 0.018 = 99.64.
    steps(2480);
    EXPECT_EQ(sign.color.a, 0) << "still running before 5,000 steps";
    const float top = o.transform().position().y;
    EXPECT_NEAR(top, 99.6f, 0.1f);
    // Step 5,020. Checking 20 steps either side of 5,000 keeps the test from depending on the
    // exact step at which the summed time runs out.
    steps(40);
    EXPECT_EQ(sign.color, (zw::Color{255, 0, 0, 255}));
    EXPECT_NEAR(o.transform().position().y, 100, 0.1f) << "stops where its clock ran out";
    // Long after the end the sign must still be showing.
    steps(100);
    EXPECT_EQ(sign.color, (zw::Color{255, 0, 0, 255}));
}

} // namespace
} // namespace hud_test
