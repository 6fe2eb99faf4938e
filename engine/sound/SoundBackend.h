// Where sound sources send their voices: the SDL mixer on a real device, or the null backend
// that only keeps time. A source asks its backend whether its voice is still playing.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/sound/SoundClip.h"

namespace zw {

using VoiceId = std::uint32_t; // 0: no voice

struct VoiceParams {
    float volume = 1; // 0 … 1
    float pitch = 1;  // playback speed, 1 = as recorded (0.01 … 8)
    float pan = 0;    // −1 full left … 0 centre … +1 full right
    bool loop = false;
};

// Clamps each parameter into the range the mixer honours.
VoiceParams clampVoiceParams(VoiceParams p);

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // `now` is the world's unscaled clock in seconds (a device plays in real time whatever the
    // game-time scale, so the null backend keeps the same clock); the device backend ignores it.
    virtual VoiceId start(std::shared_ptr<const SoundClip> clip, const VoiceParams& p, double now) = 0;
    virtual void stop(VoiceId id) = 0;
    virtual void update(VoiceId id, const VoiceParams& p, double now) = 0;
    virtual bool playing(VoiceId id, double now) = 0;
    // Voices still sounding (finished ones are forgotten on the next query).
    virtual std::size_t voiceCount() = 0;
    // True when sound reaches a device.
    virtual bool audible() const = 0;
};

} // namespace zw
