#include "game/race/hud/CheckEngineLampScript.h"

#include "engine/core/World.h"
#include "game/race/hud/DrivenCar.h"
#include "game/race/hud/WarningLamp.h"

void CheckEngineLampScript::onStart() {
    if (RaceControl* race = hud::raceControlOn(RaceControlObject)) raceConrol = race;
}

void CheckEngineLampScript::onUpdate() {
    CarPhysicsControl* car = hud::carPhysics(raceConrol);
    if (!car) return;
    hp = car->hp;
    maxHP = car->maxHp;
    relatedHP = hud::ratio(hp, maxHP);
    hud::updateWarningLamp(relatedHP, world().time().delta, BlinkingRate, blinkTime, CheckEngineLamp);
}

void CheckEngineLampScript::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, hp, maxHP, CheckEngineLamp, RaceControlObject, BlinkingRate, blinkTime, relatedHP);
}
