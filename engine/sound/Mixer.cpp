/*
 * Mixes playing clips into interleaved stereo floats. start adds a voice and returns its id,
 * through which update and stop reach it; mix advances and sums the voices, and reap removes
 * finished ones. One mutex guards the voice list. stop and mix only mark a voice done, leaving its
 * removal to reap.
 */
#include "engine/sound/Mixer.h"

#include <algorithm>
#include <cmath>

namespace zw {

void Mixer::panGains(float volume, float pan, float& left, float& right) {
    left = volume * std::min(1.0f, 1.0f - pan);
    right = volume * std::min(1.0f, 1.0f + pan);
}

Mixer::Voice* Mixer::find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

VoiceId Mixer::start(std::shared_ptr<const SoundClip> clip, const VoiceParams& p) {
    // An empty clip gets no voice, since looping divides by the frame count.
    if (!clip || clip->frames() == 0) return 0;
    std::lock_guard lock(mutex_);
    const VoiceId id = next_++;
    voices_.push_back(Voice{id, std::move(clip), clampVoiceParams(p)});
    return id;
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->done = true;
}

void Mixer::update(VoiceId id, const VoiceParams& p) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->params = clampVoiceParams(p);
}

bool Mixer::playing(VoiceId id) {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v && !v->done;
}

std::size_t Mixer::reap() {
    // Must stay declared above the lock: locals are destroyed in reverse order, so the mutex is
    // released first.
    std::vector<Voice> finished; // destroyed outside the lock
    std::lock_guard lock(mutex_);
    auto split = std::stable_partition(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done; });
    finished.assign(std::make_move_iterator(split), std::make_move_iterator(voices_.end()));
    voices_.erase(split, voices_.end());
    return voices_.size();
}

void Mixer::mix(float* out, std::size_t frames, int outputRate) {
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.done) continue;
        const SoundClip& c = *v.clip;
        const std::size_t n = c.frames();
        const int ch = c.channels;
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 and 44100 Hz output moves 0.5
        // each time.
        const double step = static_cast<double>(v.params.pitch) * c.sampleRate / outputRate;
        float gl, gr;
        panGains(v.params.volume, v.params.pan, gl, gr);
        for (std::size_t i = 0; i < frames; ++i) {
            if (v.position >= static_cast<double>(n)) {
                if (!v.params.loop) {
                    v.done = true;
                    break;
                }
                // Keeps the fraction and copes with steps longer than the clip: 10.5 in a 4-frame
                // clip becomes 2.5.
                v.position = std::fmod(v.position, static_cast<double>(n));
            }
            const std::size_t i0 = static_cast<std::size_t>(v.position);
            const float t = static_cast<float>(v.position - static_cast<double>(i0));
            // The sample after the last one: the first again when looping, else the last held.
            const std::size_t i1 = i0 + 1 < n ? i0 + 1 : (v.params.loop ? 0 : i0);
            const float* a = &c.samples[i0 * ch];
            const float* b = &c.samples[i1 * ch];
            const float l = a[0] + (b[0] - a[0]) * t;
            // A mono clip feeds both sides.
            const float r = ch == 2 ? a[1] + (b[1] - a[1]) * t : l;
            out[2 * i] += l * gl;
            out[2 * i + 1] += r * gr;
            v.position += step;
        }
    }
    for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace zw
