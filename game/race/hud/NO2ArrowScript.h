// The NO2 needle: −40° with a full tank, +40° empty (and for a car without a tank), in whole
// degrees, refreshed every physics step.
#pragma once

#include "game/race/hud/CarReading.h"

class NO2ArrowScript : public hud::CarReading {
    ZW_COMPONENT(NO2ArrowScript)
public:
    float NO2Time = 0;    // copies of the car's NO2Time and NO2TimeMax
    float maxNO2Time = 0;
    zw::Ref<zw::SceneObject> raceControlObject; // where raceConrol (CarReading) is taken from
private:
    zw::Vec3 arrowAngles{0, 0, 0};

public:
    static float angleFor(float timeLeft, float maxTime);

    void onStart() override;
    void onPhysicsStep() override;
    void reflect(zw::Reflect& r) override;
};
