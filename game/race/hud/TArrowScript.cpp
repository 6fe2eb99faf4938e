/*
 * Copies the car's running time each physics step and turns the needle by the share already used,
 * leaving it where it is when either step has nothing to give.
 */
#include "game/race/hud/TArrowScript.h"

#include "game/common/Format.h"

bool TArrowScript::angleFor(float t, float m, float& z) {
    if (m == 0) return false; // no scale to read against: a 0/0 would turn the needle to NaN
    // With 25 of 100 left: 75 * -80 / 100 + 40 = -20 degrees.
    z = static_cast<float>(roundedInt((m - t) * -80.0f / m + 40.0f));
    return true;
}

void TArrowScript::onStart() {
    takeRaceControl(raceControlObject);
}

void TArrowScript::onPhysicsStep() {
    if (!copyRunningTime(timeBeforeBurnout, maxTimeBeforeBurnout)) return;
    float z = 0;
    if (angleFor(timeBeforeBurnout, maxTimeBeforeBurnout, z)) turnNeedle(arrowAngles, z);
}

void TArrowScript::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, timeBeforeBurnout, maxTimeBeforeBurnout, raceControlObject);
}
