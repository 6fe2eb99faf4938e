// Mixer: sums the playing voices into a stereo float buffer, with volume, stereo pan and pitch
// (linear-interpolated resampling from the clip's rate to the output rate). Thread-safe: the
// audio callback mixes while the main thread starts, stops and retunes voices.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/sound/SoundBackend.h"

namespace zw {

class Mixer {
public:
    VoiceId start(std::shared_ptr<const SoundClip> clip, const VoiceParams& p);
    void stop(VoiceId id);
    void update(VoiceId id, const VoiceParams& p);
    bool playing(VoiceId id);
    // Writes `frames` stereo frames (left, right) at `outputRate`, replacing what `out` held.
    void mix(float* out, std::size_t frames, int outputRate);
    // Drops finished voices (on the caller's thread, so clips are never freed in the callback).
    std::size_t reap();

    // Channel gains for a volume and pan: the far side fades linearly, the near side stays.
    static void panGains(float volume, float pan, float& left, float& right);

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const SoundClip> clip;
        VoiceParams params;
        double position = 0; // in clip frames
        bool done = false;
    };
    Voice* find(VoiceId id);

    std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId next_ = 1;
};

} // namespace zw
