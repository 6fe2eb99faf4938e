// The device backend: an SDL audio device whose callback asks the mixer for each buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/sound/Mixer.h"
#include "engine/sound/SoundBackend.h"

namespace zw {

class SdlSoundBackend final : public SoundBackend {
public:
    // Opens the default output device; null and `error` when there is none.
    static std::unique_ptr<SdlSoundBackend> open(std::string& error);
    ~SdlSoundBackend() override;

    VoiceId start(std::shared_ptr<const SoundClip> clip, const VoiceParams& p, double now) override;
    void stop(VoiceId id) override { mixer_.stop(id); }
    void update(VoiceId id, const VoiceParams& p, double) override { mixer_.update(id, p); }
    bool playing(VoiceId id, double) override { return mixer_.playing(id); }
    std::size_t voiceCount() override { return mixer_.reap(); }
    bool audible() const override { return true; }

    int outputRate() const { return rate_; }

private:
    SdlSoundBackend() = default;
    static void callback(void* self, std::uint8_t* stream, int len);

    Mixer mixer_;
    std::uint32_t device_ = 0;
    int rate_ = 44100;
};

} // namespace zw
