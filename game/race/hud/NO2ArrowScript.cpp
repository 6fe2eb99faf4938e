/*
 * Turns the NO2 needle at each physics step to an angle worked out from the driven car's remaining
 * and full NO2 time.
 */
#include "game/race/hud/NO2ArrowScript.h"

#include "game/common/Format.h"

float NO2ArrowScript::angleFor(float t, float m) {
    if (m == 0) return 40.0f;
    // With 6 left of 8: 2 * 80 / 8 - 40 = -20 degrees.
    return static_cast<float>(roundedInt((m - t) * 80.0f / m - 40.0f));
}

void NO2ArrowScript::onStart() {
    takeRaceControl(raceControlObject);
}

void NO2ArrowScript::onPhysicsStep() {
    if (!copyFromCar(&CarPhysicsControl::NO2Time, &CarPhysicsControl::NO2TimeMax, NO2Time, maxNO2Time)) return;
    turnNeedle(arrowAngles, angleFor(NO2Time, maxNO2Time));
}

void NO2ArrowScript::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, NO2Time, maxNO2Time, raceControlObject);
}
