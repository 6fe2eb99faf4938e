// The backend of headless runs and machines without a sound device: nothing is heard, but each
// voice advances through its clip by the clock it is given × pitch, so `playing()` ends when the
// clip would have ended on a device.
#pragma once

#include <unordered_map>

#include "engine/sound/SoundBackend.h"

namespace zw {

class NullSoundBackend final : public SoundBackend {
public:
    VoiceId start(std::shared_ptr<const SoundClip> clip, const VoiceParams& p, double now) override;
    void stop(VoiceId id) override;
    void update(VoiceId id, const VoiceParams& p, double now) override;
    bool playing(VoiceId id, double now) override;
    std::size_t voiceCount() override { return voices_.size(); }
    bool audible() const override { return false; }

private:
    struct Voice {
        double length;   // clip seconds at pitch 1
        double position; // clip seconds consumed
        double lastNow;
        VoiceParams params;
    };
    // Moves the voice up to `now`; false (and forgotten) once a one-shot has run out.
    bool advance(VoiceId id, double now);

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

} // namespace zw
