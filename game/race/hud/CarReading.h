// What the dash's lamps and needles share: the race controller, taken once at start from the
// designer's setting, and at each refresh a copy of one of the driven car's (value, maximum)
// pairs. Each instrument keeps its own settings and copies; this holds only the common steps.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec3.h"
#include "game/race/RaceControl.h"
#include "game/race/hud/DrivenCar.h"

namespace hud {

class CarReading : public zw::Component {
protected:
    zw::Ref<RaceControl> raceConrol;

    void takeRaceControl(const zw::Ref<zw::SceneObject>& raceControlObject) {
        if (RaceControl* race = raceControlOn(raceControlObject)) raceConrol = race;
    }
    // Copies the car's value and its maximum; false, with nothing copied, while no car is driven.
    bool copyFromCar(float CarPhysicsControl::*carValue, float CarPhysicsControl::*carMax, float& value,
                     float& max) const {
        CarPhysicsControl* car = carPhysics(raceConrol);
        if (!car) return false;
        value = car->*carValue;
        max = car->*carMax;
        return true;
    }
    // The engine's running time left and in full, which a lamp and a needle both show.
    bool copyRunningTime(float& timeBeforeBurnout, float& maxTimeBeforeBurnout) const {
        return copyFromCar(&CarPhysicsControl::timeBeforeBurnout, &CarPhysicsControl::maxTimeBeforeBurnout,
                           timeBeforeBurnout, maxTimeBeforeBurnout);
    }
    // A needle turns its own object to (0, 0, z) and keeps the angles it shows.
    void turnNeedle(zw::Vec3& arrowAngles, float z) {
        arrowAngles = {0, 0, z};
        object().transform().setLocalEulerAngles(arrowAngles);
    }
};

} // namespace hud
