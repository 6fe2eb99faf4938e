// An NO2 nozzle's installation display: when the garage fits NO2 it calls install(), and the
// nozzle's flame and jet sound run for TimerElapsed seconds. In a race the car simulation drives
// the same flame and sound directly.
#pragma once

#include "engine/core/Component.h"
#include "engine/sound/SoundSource.h"

class JetEngineScript : public zw::Component {
    ZW_COMPONENT(JetEngineScript)
public:
    float TimerElapsed = 6; // seconds the installation display lasts

    // Restarts the display: switches the nozzle on, plays its sound and flame.
    void install();
    // Kept for the garage's wiring; they do nothing.
    void heatUp() {}
    void burn() {}
    void coolDown() {}

    bool installedMode() const { return isInstalledMode; }

    void onStart() override;
    void onUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    bool isInstalledMode = false;
    bool isHeatingUpMode = false;
    bool isBurningMode = false;
    bool isCoollingDownMode = false;
    zw::Ref<zw::SoundSource> jetEngineSound;
    float timer_current = 0;
};
