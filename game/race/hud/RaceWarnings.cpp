/*
 * Turns the state of the driven car into warnings, once a frame. The update first checks that a
 * race is being driven, then feeds the used share of the running time to the heat warning and the
 * gas and speed to the stuck timer. Both leave their state in members that the quiet reset clears,
 * so the start and the end of a race share one way back to rest.
 */
#include "game/race/hud/RaceWarnings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/common/Switch.h"
#include "game/race/hud/DrivenCar.h"
#include "game/vehicle/CarInputControl.h"

namespace {
constexpr float kTau = 6.2831853f;
} // namespace

float RaceWarnings::heatUsed(float timeLeft, float maxTime) {
    // Written as a negation so that a NaN limit also returns 0. With 25 of 100 left the result is
    // 0.75, the default start of the pulse.
    if (!(maxTime > 0)) return 0;
    return std::clamp(1.0f - timeLeft / maxTime, 0.0f, 1.0f);
}

void RaceWarnings::onStart() {
    if (RaceControl* rc = hud::raceControlOn(raceController)) race_ = rc;
    // Taken before quiet() below, which writes this scale back to the gauge.
    if (temperatureGauge) gaugeScale_ = temperatureGauge->transform().localScale();
    // The edge may be one image or several (a bar along each side): all of them beat.
    edgeImages_.clear();
    if (redEdge)
        for (zw::Image* img : redEdge->getAllInChildren<zw::Image>(true)) edgeImages_.emplace_back(img);
    if (!edgeImages_.empty()) edgeAlpha_ = edgeImages_.front()->color.a;
    quiet();
}

void RaceWarnings::quiet() {
    pulsing_ = alarmed_ = false;
    stuckFor_ = 0;
    if (temperatureGauge) temperatureGauge->transform().setLocalScale(gaugeScale_);
    setActiveIfSet(redEdge, false);
    setActiveIfSet(backUpHint, false);
}

void RaceWarnings::onUpdate() {
    CarPhysicsControl* car = hud::carPhysics(race_);
    // Over, or not begun: nothing to warn of. The result screen's frozen time would hold a beat.
    if (!car || !car->controlIsActive || car->isOverheated || car->isBroken || car->LevelIsComplete ||
        race_->getResutlIsShown()) {
        // Resets only if something was showing or counting, not on every idle frame.
        if (pulsing_ || alarmed_ || stuckFor_ > 0) quiet();
        return;
    }
    const zw::Time& t = world().time();
    showHeat(car->canBeOverheated ? heatUsed(car->timeBeforeBurnout, car->maxTimeBeforeBurnout) : 0.0f, t.now);
    const CarInputControl* input = car->carInputControl.get();
    const bool gas = input && input->isGas;
    showStuck(gas && hud::carSpeed(race_) < stuckSpeed, t.delta);
}

void RaceWarnings::showHeat(float used, float now) {
    alarmed_ = used >= alarmFrom;
    const float phase = now * pulseRate;
    const float beat = 0.5f - 0.5f * std::cos(kTau * phase); // 0 … 1 … 0 once a beat
    const bool wasPulsing = pulsing_;
    pulsing_ = used >= pulseFrom;
    // The frame after pulsing ends still writes once, to put the resting scale back.
    if (temperatureGauge && (pulsing_ || wasPulsing))
        temperatureGauge->transform().setLocalScale(pulsing_ ? gaugeScale_ * (1 + pulseSize * beat) : gaugeScale_);
    setActiveIfSet(redEdge, alarmed_);
    if (alarmed_)
        for (const zw::Ref<zw::Image>& img : edgeImages_)
            if (img) img->color.a = edgeAlpha_ * (0.35f + 0.65f * beat);
    // Whole beats since time 0: at 3 beats a second, 2.5 s gives phase 7.5 and beat 7. The beep
    // plays when this number changes, and the -1 kept while there is no alarm lets a new alarm
    // beep at once.
    const int beatIndex = static_cast<int>(std::floor(phase));
    if (alarmed_ && warningBeep && beatIndex != lastBeat_) warningBeep->play();
    lastBeat_ = alarmed_ ? beatIndex : -1;
}

void RaceWarnings::showStuck(bool stuck, float dt) {
    // A single frame without the condition restarts the count, so only unbroken time adds up.
    stuckFor_ = stuck ? stuckFor_ + dt : 0;
    setActiveIfSet(backUpHint, hintShown());
}

void RaceWarnings::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, raceController, temperatureGauge, redEdge, warningBeep, backUpHint, pulseFrom, alarmFrom,
              pulseRate, pulseSize, stuckSpeed, stuckSeconds);
}
