/*
 * Reads the speed of the driven car's body each physics step and writes it to the text label on
 * the same object; without a car body the last text stays.
 */
#include "game/race/hud/SpeedmeterScript.h"

#include <string>

#include "engine/ui/TextLabel.h"
#include "game/common/Format.h"
#include "game/race/hud/DrivenCar.h"

void SpeedmeterScript::onStart() {
    if (RaceControl* race = hud::raceControlOn(raceControlObject)) raceConrol = race;
}

void SpeedmeterScript::onPhysicsStep() {
    if (!raceConrol) return;
    zw::RigidBody* body = hud::carBody(raceConrol);
    if (!body) return;
    velocity = body->velocity().magnitude();
    // A velocity of 12.5 reads 50.
    if (auto* label = get<zw::TextLabel>()) label->text = std::to_string(roundedInt(shownSpeed(velocity)));
}

void SpeedmeterScript::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, velocity, raceControlObject);
}
