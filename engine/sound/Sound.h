// Sound at a glance (include what you use; this header pulls in all of it).
//
// Setup
//   world.addSystem<SoundSystem>(SoundSystem::openDevice(&why))   the device, or null with why
//   world.addSystem<SoundSystem>(nullptr)                         headless: the null backend
//   registerSoundTypes(registry)        SoundSource for scene files, the "sound" asset kind
// Playing
//   SoundSource      clip (Asset<SoundClip>, "sounds/thud" = assets/sounds/thud.wav), volume 0 … 1,
//                    pitch (1 = as recorded), pan −1 … +1, loop, playOnCreate
//                    play(), stop(), playing(); switching its object off stops it
//   SoundClip        decoded samples; parseWav / loadWav (8- or 16-bit PCM), encodeWav
// Backends
//   SoundBackend     start, update, stop, playing per voice (VoiceParams: volume, pitch, pan, loop)
//   NullSoundBackend keeps time only, so playing() ends when the clip would have
//   SoundSystem::backendFor(world)      the backend a source in that world plays on
#pragma once

#include "engine/sound/NullSoundBackend.h"
#include "engine/sound/SoundBackend.h"
#include "engine/sound/SoundClip.h"
#include "engine/sound/SoundSource.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/register.h"
