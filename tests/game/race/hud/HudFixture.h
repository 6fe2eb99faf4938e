// A race controller (never started) driving a gliding "sled" car, and helpers to put
// instruments on small UI objects that read it.
#pragma once

#include <string>

#include "../RaceFixture.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace hud_test {

class HudTest : public race_test::RaceTest {
protected:
    HudTest() : race(raceController()), car(sled(0)) {
        race.currentCar = car.root;
        steps(1); // the car's simulation takes its starting values
    }

    RaceControl& race;
    Sled car;

    // An instrument of type T on its own UI object with a label, reading `race`.
    template <class T>
    T& instrument(const std::string& name) {
        zw::SceneObject& o = world.create(name);
        o.add<zw::UiRect>();
        o.add<zw::TextLabel>();
        T& t = o.add<T>();
        return t;
    }
    static std::string text(const zw::Component& c) { return c.get<zw::TextLabel>()->text; }
    // The object's own z turn in (-180, 180].
    static float turn(const zw::Component& c) {
        return zw::deltaAngle(0, c.object().transform().localEulerAngles().z);
    }
};

} // namespace hud_test
