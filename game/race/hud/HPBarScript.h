// The hit-point read-out: the car's hit points, rounded, every frame; each change flashes the
// label orange and shrinks it for half a second (a new change restarts the flash).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/race/RaceControl.h"

class HPBarScript : public zw::Component {
    ZW_COMPONENT(HPBarScript)
public:
    float hp = 0;          // last hit points shown; 0 at first, so a race opens with a flash
    bool isHPChanged = false; // the flash is running
    zw::Ref<zw::SceneObject> raceControlObject;
private:
    zw::Ref<RaceControl> raceConrol;
    float highlightTimer_current = 0;
public:
    float highlightTimerLimit = 1; // the timer runs at twice game speed: 1 is half a second

    float getHighlightTimer_current() const { return highlightTimer_current; }

    void onStart() override;
    void onUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    void highlightHP();
};
