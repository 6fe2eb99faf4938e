#include "engine/sound/SoundSource.h"

#include "engine/core/World.h"
#include "engine/sound/SoundSystem.h"

namespace zw {

SoundBackend& SoundSource::backend() const { return SoundSystem::backendFor(world()); }

// Unscaled: a paused game (time scale near 0) does not slow sounds on a device either.
double SoundSource::now() const { return world().time().unscaledNow; }

void SoundSource::play() {
    stop();
    // A switched-off source stays silent: nothing would stop a loop started now.
    if (!clip || !isActiveAndEnabled()) return;
    SoundBackend& b = backend();
    voice_ = b.start(std::shared_ptr<const SoundClip>(clip.data, clip.get()), params(), now());
    if (!voice_) return;
    voiceBackend_ = &b;
    if (SoundSystem* s = world().system<SoundSystem>()) s->track(*this);
}

void SoundSource::stop() {
    if (voice_ && voiceBackend_) voiceBackend_->stop(voice_);
    voice_ = 0;
    voiceBackend_ = nullptr;
}

bool SoundSource::playing() {
    if (!voice_) return false;
    syncVoice();
    if (voiceBackend_->playing(voice_, now())) return true;
    voice_ = 0;
    voiceBackend_ = nullptr;
    return false;
}

void SoundSource::syncVoice() {
    if (voice_) voiceBackend_->update(voice_, params(), now());
}

void SoundSource::onEnable() {
    if (playOnCreate) play();
}

void SoundSource::onDisable() { stop(); }

void SoundSource::onDestroy() { stop(); }

void SoundSource::reflect(Reflect& r) {
    r.field("clip", clip);
    r.field("volume", volume);
    r.field("group", group);
    r.field("pitch", pitch);
    r.field("pan", pan);
    r.field("loop", loop);
    r.field("playOnCreate", playOnCreate);
    r.method("play", &SoundSource::play);
    r.method("stop", &SoundSource::stop);
}

namespace {
// Only the main thread sets and reads them (sources push volumes from the frame loop).
float gGroupVolume[2] = {1, 1};
} // namespace

void SoundSource::setGroupVolume(std::int32_t g, float v) {
    if (g == kEffects || g == kMusic) gGroupVolume[g] = v < 0 ? 0 : (v > 1 ? 1 : v);
}

float SoundSource::groupVolume(std::int32_t g) { return g == kEffects || g == kMusic ? gGroupVolume[g] : 1.0f; }

} // namespace zw
