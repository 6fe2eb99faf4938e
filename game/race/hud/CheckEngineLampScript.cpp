/*
 * Feeds the shared warning lamp with the share of hit points left, using the controller taken at
 * start and the car's values copied at each update.
 */
#include "game/race/hud/CheckEngineLampScript.h"

#include "engine/core/World.h"
#include "game/race/hud/WarningLamp.h"

void CheckEngineLampScript::onStart() {
    takeRaceControl(RaceControlObject);
}

void CheckEngineLampScript::onUpdate() {
    // With no car driven, the copies and the lamp stay as they were.
    if (!copyFromCar(&CarPhysicsControl::hp, &CarPhysicsControl::maxHp, hp, maxHP)) return;
    relatedHP = hud::ratio(hp, maxHP);
    hud::updateWarningLamp(relatedHP, world().time().delta, BlinkingRate, blinkTime, CheckEngineLamp);
}

void CheckEngineLampScript::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, hp, maxHP, CheckEngineLamp, RaceControlObject, BlinkingRate, blinkTime, relatedHP);
}
