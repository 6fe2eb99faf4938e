// What the race tells the player before it is too late, beside the dashboard:
//   - the engine's running time: from `pulseFrom` of it used the temperature gauge pulses; from
//     `alarmFrom` a red edge lies round the screen, beating with a warning beep;
//   - stuck with the gas held (slower than `stuckSpeed` for `stuckSeconds`): the "Back up!" hint,
//     until the car moves again or the gas is let go.
// Everything stops once the race is over. All parts are optional settings of the race screen.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Image.h"
#include "engine/sound/SoundSource.h"
#include "game/race/RaceControl.h"

class RaceWarnings : public zw::Component {
    ZW_COMPONENT(RaceWarnings)
public:
    zw::Ref<zw::SceneObject> raceController;
    zw::Ref<zw::SceneObject> temperatureGauge; // pulses in size
    zw::Ref<zw::SceneObject> redEdge;          // an image round the screen; its alpha beats
    zw::Ref<zw::SoundSource> warningBeep;      // played once a beat
    zw::Ref<zw::SceneObject> backUpHint;
    float pulseFrom = 0.75f;  // of the running time used
    float alarmFrom = 0.9f;
    float pulseRate = 3;      // beats a second
    float pulseSize = 0.12f;  // the gauge grows by this much at the top of a beat
    float stuckSpeed = 1;     // units/s
    float stuckSeconds = 1.5f;

    // Of the engine's running time, how much is used: 0 cool … 1 overheated; 0 without a limit.
    static float heatUsed(float timeLeft, float maxTime);

    bool pulsing() const { return pulsing_; }
    bool alarmed() const { return alarmed_; }
    bool hintShown() const { return stuckFor_ >= stuckSeconds; }

    void onStart() override;
    void onUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    void showHeat(float used, float now);
    void showStuck(bool stuck, float dt);
    void quiet();

    zw::Ref<RaceControl> race_;
    zw::Vec3 gaugeScale_{1, 1, 1};
    std::vector<zw::Ref<zw::Image>> edgeImages_;
    float edgeAlpha_ = 1;
    bool pulsing_ = false, alarmed_ = false;
    float stuckFor_ = 0;
    int lastBeat_ = -1;
};
