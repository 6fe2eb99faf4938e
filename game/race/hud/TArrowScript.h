// The temperature needle: +40° with the engine cool, −40° once it has overheated, in whole
// degrees, refreshed every physics step.
#pragma once

#include "game/race/hud/CarReading.h"

class TArrowScript : public hud::CarReading {
    ZW_COMPONENT(TArrowScript)
public:
    float timeBeforeBurnout = 0;    // copies of the car's values
    float maxTimeBeforeBurnout = 0;
    zw::Ref<zw::SceneObject> raceControlObject; // where raceConrol (CarReading) is taken from
private:
    zw::Vec3 arrowAngles{0, 0, 0};

public:
    // The needle's angle; false (needle left alone) for an engine without running time.
    static bool angleFor(float timeLeft, float maxTime, float& z);

    void onStart() override;
    void onPhysicsStep() override;
    void reflect(zw::Reflect& r) override;
};
