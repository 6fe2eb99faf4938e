#include "game/race/hud/OverheatedLampScript.h"

#include "engine/core/World.h"
#include "game/race/hud/DrivenCar.h"
#include "game/race/hud/WarningLamp.h"

void OverheatedLampScript::onStart() {
    if (RaceControl* race = hud::raceControlOn(raceControlObject)) raceConrol = race;
}

void OverheatedLampScript::onUpdate() {
    CarPhysicsControl* car = hud::carPhysics(raceConrol);
    if (!car) return;
    timeBeforeBurnout = car->timeBeforeBurnout;
    maxTimeBeforeBurnout = car->maxTimeBeforeBurnout;
    relatedTimeBeforeBurnout = hud::ratio(timeBeforeBurnout, maxTimeBeforeBurnout);
    hud::updateWarningLamp(relatedTimeBeforeBurnout, world().time().delta, BlinkingRate, blinkTime, OverheatedLamp);
}

void OverheatedLampScript::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, timeBeforeBurnout, maxTimeBeforeBurnout, OverheatedLamp, raceControlObject, BlinkingRate,
              blinkTime, relatedTimeBeforeBurnout);
}
