#include "game/vehicle/JetEngineScript.h"

#include "engine/core/World.h"
#include "engine/render/ParticleEffect.h"

void JetEngineScript::onStart() {
    if (auto* flame = get<zw::ParticleEffect>()) flame->stop();
    jetEngineSound = get<zw::SoundSource>();
}

void JetEngineScript::install() {
    timer_current = 0;
    // The nozzle goes on before its sound starts: a source that is switched off cannot play,
    // so a nozzle installed while off would otherwise stay silent.
    object().setActive(true);
    jetEngineSound = get<zw::SoundSource>();
    if (jetEngineSound) jetEngineSound->play();
    isInstalledMode = true;
}

void JetEngineScript::onUpdate() {
    if (!isInstalledMode) return;
    timer_current += world().time().delta;
    auto* flame = get<zw::ParticleEffect>();
    if (flame) flame->play();
    if (timer_current >= TimerElapsed) {
        if (flame) flame->stop();
        isInstalledMode = false;
        if (jetEngineSound) jetEngineSound->stop();
    }
}

void JetEngineScript::reflect(zw::Reflect& r) {
    r.field("TimerElapsed", TimerElapsed);
    ZW_METHODS(r, JetEngineScript, install, heatUp, burn, coolDown);
}
