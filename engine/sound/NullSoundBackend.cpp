#include "engine/sound/NullSoundBackend.h"

#include <algorithm>

namespace zw {

namespace {
// The game clock is a float summed frame by frame, so a clip that ends exactly on a frame can
// come out a rounding error short of its length; less than this much left counts as the end.
constexpr double kEndSlack = 1e-4; // seconds of clip
} // namespace

VoiceParams clampVoiceParams(VoiceParams p) {
    p.volume = std::clamp(p.volume, 0.0f, 1.0f);
    p.pitch = std::clamp(p.pitch, 0.01f, 8.0f);
    p.pan = std::clamp(p.pan, -1.0f, 1.0f);
    return p;
}

VoiceId NullSoundBackend::start(std::shared_ptr<const SoundClip> clip, const VoiceParams& p, double now) {
    if (!clip || clip->frames() == 0) return 0;
    const VoiceId id = next_++;
    voices_[id] = Voice{clip->duration(), 0.0, now, clampVoiceParams(p)};
    return id;
}

void NullSoundBackend::stop(VoiceId id) { voices_.erase(id); }

bool NullSoundBackend::advance(VoiceId id, double now) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return false;
    Voice& v = it->second;
    if (now > v.lastNow) v.position += (now - v.lastNow) * v.params.pitch;
    v.lastNow = std::max(v.lastNow, now);
    if (v.params.loop) return true;
    if (v.position < v.length - kEndSlack) return true;
    voices_.erase(it);
    return false;
}

void NullSoundBackend::update(VoiceId id, const VoiceParams& p, double now) {
    // Time so far ran at the old pitch; from here on at the new one.
    if (advance(id, now)) voices_[id].params = clampVoiceParams(p);
}

bool NullSoundBackend::playing(VoiceId id, double now) { return advance(id, now); }

} // namespace zw
