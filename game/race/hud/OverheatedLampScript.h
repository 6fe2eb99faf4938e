// The overheating lamp: blinks when less than 15 % of the engine's running time is left and
// stays on once the engine has overheated. Refreshed every frame.
#pragma once

#include "game/race/hud/CarReading.h"

class OverheatedLampScript : public hud::CarReading {
    ZW_COMPONENT(OverheatedLampScript)
public:
    float timeBeforeBurnout = 0;    // copies of the car's values
    float maxTimeBeforeBurnout = 0;
    zw::Ref<zw::SceneObject> OverheatedLamp;
    zw::Ref<zw::SceneObject> raceControlObject; // where raceConrol (CarReading) is taken from
    float BlinkingRate = 3; // changes per second while blinking
    float blinkTime = 0;
    float relatedTimeBeforeBurnout = 0;

    void onStart() override;
    void onUpdate() override;
    void reflect(zw::Reflect& r) override;
};
