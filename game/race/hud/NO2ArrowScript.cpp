#include "game/race/hud/NO2ArrowScript.h"

#include "game/common/Format.h"
#include "game/race/hud/DrivenCar.h"

float NO2ArrowScript::angleFor(float t, float m) {
    if (m == 0) return 40.0f;
    return static_cast<float>(roundedInt((m - t) * 80.0f / m - 40.0f));
}

void NO2ArrowScript::onStart() {
    if (RaceControl* race = hud::raceControlOn(raceControlObject)) raceConrol = race;
}

void NO2ArrowScript::onPhysicsStep() {
    CarPhysicsControl* car = hud::carPhysics(raceConrol);
    if (!car) return;
    NO2Time = car->NO2Time;
    maxNO2Time = car->NO2TimeMax;
    arrowAngles = {0, 0, angleFor(NO2Time, maxNO2Time)};
    object().transform().setLocalEulerAngles(arrowAngles);
}

void NO2ArrowScript::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, NO2Time, maxNO2Time, raceControlObject);
}
