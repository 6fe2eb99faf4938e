// The temperature needle: +40° with the engine cool, −40° once it has overheated, in whole
// degrees, refreshed every physics step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec3.h"
#include "game/race/RaceControl.h"

class TArrowScript : public zw::Component {
    ZW_COMPONENT(TArrowScript)
public:
    float timeBeforeBurnout = 0;    // copies of the car's values
    float maxTimeBeforeBurnout = 0;
    zw::Ref<zw::SceneObject> raceControlObject;
private:
    zw::Ref<RaceControl> raceConrol;
    zw::Vec3 arrowAngles{0, 0, 0};

public:
    // The needle's angle; false (needle left alone) for an engine without running time.
    static bool angleFor(float timeLeft, float maxTime, float& z);

    void onStart() override;
    void onPhysicsStep() override;
    void reflect(zw::Reflect& r) override;
};
