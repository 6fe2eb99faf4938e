/*
 * Smooths the speed read-out through a ring of samples, one slot per physics step, and turns the
 * object by the average. Start must size the ring first; until then a step does nothing.
 */
#include "game/race/hud/SpeedArrowScript.h"

#include <algorithm>

#include "game/race/hud/DrivenCar.h"
#include "game/race/hud/SpeedmeterScript.h"

float SpeedArrowScript::angleFor(float speed) { return std::max(speed * -180.0f / 240.0f + 90.0f, -90.0f); }

void SpeedArrowScript::onStart() {
    // A ring of no slots would divide by zero; one slot is an unsmoothed needle.
    speedArray.assign(static_cast<std::size_t>(std::max<std::int32_t>(speedArraySize, 1)), 0.0f);
    i = 0;
    if (RaceControl* race = hud::raceControlOn(raceControlObject)) raceConrol = race;
}

void SpeedArrowScript::onPhysicsStep() {
    if (speedArray.empty()) return;
    if (raceConrol && raceConrol->currentCar)
        speedArray[static_cast<std::size_t>(i)] = SpeedmeterScript::shownSpeed(hud::carSpeed(raceConrol));
    // Moves on even without a car, leaving that slot's old sample in the average. The ring starts
    // at zero, so with 10 slots a first sample of 120 shows as 12.
    i = (i + 1) % static_cast<std::int32_t>(speedArray.size());
    float sum = 0;
    for (float s : speedArray) sum += s;
    speed = sum / static_cast<float>(speedArray.size());
    arrowRotationAngle = angleFor(speed);
    object().transform().setEulerAngles({0, 0, arrowRotationAngle});
}

void SpeedArrowScript::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, speed, speedArraySize, arrowRotationAngle, raceControlObject);
}
