#include "game/race/hud/TArrowScript.h"

#include "game/common/Format.h"
#include "game/race/hud/DrivenCar.h"

bool TArrowScript::angleFor(float t, float m, float& z) {
    if (m == 0) return false; // no scale to read against: a 0/0 would turn the needle to NaN
    z = static_cast<float>(roundedInt((m - t) * -80.0f / m + 40.0f));
    return true;
}

void TArrowScript::onStart() {
    if (RaceControl* race = hud::raceControlOn(raceControlObject)) raceConrol = race;
}

void TArrowScript::onPhysicsStep() {
    CarPhysicsControl* car = hud::carPhysics(raceConrol);
    if (!car) return;
    timeBeforeBurnout = car->timeBeforeBurnout;
    maxTimeBeforeBurnout = car->maxTimeBeforeBurnout;
    float z = 0;
    if (!angleFor(timeBeforeBurnout, maxTimeBeforeBurnout, z)) return;
    arrowAngles = {0, 0, z};
    object().transform().setLocalEulerAngles(arrowAngles);
}

void TArrowScript::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, timeBeforeBurnout, maxTimeBeforeBurnout, raceControlObject);
}
