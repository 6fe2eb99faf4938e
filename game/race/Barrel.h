// An explosive barrel. When the car runs into it, it bursts: an explosion effect takes its
// place for 3 s, and every counted box and zombie within `radius` breaks or falls as if hit,
// without the car losing anything. Brake boxes, fences and other barrels are left standing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/sound/SoundSource.h"

class Barrel : public zw::Component {
    ZW_COMPONENT(Barrel)
public:
    zw::Ref<zw::SceneObject> ExplosionEffect; // template of the effect; may carry a sound source
    float radius = 0;                         // blast radius, world units; set in the scene
    zw::Ref<zw::SoundSource> soundOnBrake;    // the effect copy's sound source

    void onTriggerEnter(zw::Collider& other) override;
    void reflect(zw::Reflect& r) override;

private:
    // A second car collider in the same step must not burst the barrel twice.
    bool exploded = false;
};
