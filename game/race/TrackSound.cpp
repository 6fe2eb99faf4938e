/*
 * Shared steps for knocked-down track objects: varied sound, the car's slowdown, and the change to
 * debris, which moves a whole object tree to other layers and sets up its fade.
 */
#include "game/race/TrackSound.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/sound/SoundSource.h"
#include "game/race/FadeAway.h"

void playWithVariation(zw::SoundSource* source, zw::Random& random, float volumeLo, float volumeHi) {
    if (!source) return;
    source->volume = random.range(volumeLo, volumeHi);
    source->pitch = 1.0f + random.range(-0.4f, 0.4f);
    source->pan = random.range(-0.5f, 0.5f);
    source->play();
}

void slowCar(zw::RigidBody* car, float factor) {
    if (car) car->setVelocity(car->velocity() * factor);
}

void setLayerBelow(zw::SceneObject& o, int layer) {
    o.setLayer(layer);
    for (std::size_t i = 0; i < o.transform().childCount(); ++i) setLayerBelow(o.transform().child(i).object(), layer);
}

void becomeDebris(zw::SceneObject& o, float lifetime, float fadeTime) {
    o.setLayer(kKnockedDownLayer);
    for (std::size_t i = 0; i < o.transform().childCount(); ++i) setLayerBelow(o.transform().child(i).object(), kLimbLayer);
    // A FadeAway already present keeps its own timing; the layers have been changed by then.
    if (o.get<FadeAway>()) return;
    FadeAway& fade = o.add<FadeAway>();
    // A lifetime of 3 with a fadeTime of 0.6 waits 2.4; a fade longer than the lifetime gives 0,
    // not a negative wait.
    fade.after = std::max(0.0f, lifetime - fadeTime);
    fade.over = fadeTime;
}
