// The overheating lamp: blinks when less than 15 % of the engine's running time is left and
// stays on once the engine has overheated. Refreshed every frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/race/RaceControl.h"

class OverheatedLampScript : public zw::Component {
    ZW_COMPONENT(OverheatedLampScript)
public:
    float timeBeforeBurnout = 0;    // copies of the car's values
    float maxTimeBeforeBurnout = 0;
    zw::Ref<zw::SceneObject> OverheatedLamp;
    zw::Ref<zw::SceneObject> raceControlObject;
private:
    zw::Ref<RaceControl> raceConrol;
public:
    float BlinkingRate = 3; // changes per second while blinking
    float blinkTime = 0;
    float relatedTimeBeforeBurnout = 0;

    void onStart() override;
    void onUpdate() override;
    void reflect(zw::Reflect& r) override;
};
