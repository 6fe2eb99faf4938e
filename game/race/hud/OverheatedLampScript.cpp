/*
 * Feeds the shared warning lamp with the share of the engine's running time left, using the
 * controller taken at start and the pair of values copied at each update.
 */
#include "game/race/hud/OverheatedLampScript.h"

#include "engine/core/World.h"
#include "game/race/hud/WarningLamp.h"

void OverheatedLampScript::onStart() {
    takeRaceControl(raceControlObject);
}

void OverheatedLampScript::onUpdate() {
    // With no car driven, the last ratio and the lamp are left alone.
    if (!copyRunningTime(timeBeforeBurnout, maxTimeBeforeBurnout)) return;
    relatedTimeBeforeBurnout = hud::ratio(timeBeforeBurnout, maxTimeBeforeBurnout);
    hud::updateWarningLamp(relatedTimeBeforeBurnout, world().time().delta, BlinkingRate, blinkTime, OverheatedLamp);
}

void OverheatedLampScript::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, timeBeforeBurnout, maxTimeBeforeBurnout, OverheatedLamp, raceControlObject, BlinkingRate,
              blinkTime, relatedTimeBeforeBurnout);
}
