// The check-engine lamp: blinks when less than 15 % of the car's hit points are left and stays
// on once they are gone. Refreshed every frame.
#pragma once

#include "game/race/hud/CarReading.h"

class CheckEngineLampScript : public hud::CarReading {
    ZW_COMPONENT(CheckEngineLampScript)
public:
    float hp = 0;    // copies of the car's hp and maxHp
    float maxHP = 0;
    zw::Ref<zw::SceneObject> CheckEngineLamp;
    zw::Ref<zw::SceneObject> RaceControlObject; // where raceConrol (CarReading) is taken from
    float BlinkingRate = 3; // changes per second while blinking
    float blinkTime = 0;
    float relatedHP = 0;    // hp / maxHp

    void onStart() override;
    void onUpdate() override;
    void reflect(zw::Reflect& r) override;
};
