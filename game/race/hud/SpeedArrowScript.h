// The speed needle: a moving average of the last speedArraySize read-out speeds (the digital
// figure, speed × 4), turned from +90° at 0 to −90° at 240 and held there above 240.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/race/RaceControl.h"

class SpeedArrowScript : public zw::Component {
    ZW_COMPONENT(SpeedArrowScript)
public:
    float speed = 0; // the value shown
    std::int32_t speedArraySize = 10;
    float arrowRotationAngle = 0; // last angle, degrees
private:
    std::vector<float> speedArray; // the ring of samples, zeroed at start
    std::int32_t i = 0;            // slot of the next sample
public:
    zw::Ref<zw::SceneObject> raceControlObject; // where the samples come from
private:
    zw::Ref<RaceControl> raceConrol;

public:
    // The needle's angle for a shown speed: 0 up at +90°, 240 down at −90°, no further.
    static float angleFor(float speed);

    void onStart() override;
    void onPhysicsStep() override;
    void reflect(zw::Reflect& r) override;
};
