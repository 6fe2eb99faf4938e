/*
 * Shared effects for a hit on a track object; both helpers do nothing on a null pointer, so
 * callers can pass a component lookup's result unchecked.
 */
#include "game/race/TrackSound.h"

#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/sound/SoundSource.h"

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
