#include "engine/sound/sdl/SdlSoundBackend.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <SDL.h>

namespace zw {

namespace {
// On a machine with no sound card and no sound server, opening SDL's audio makes the system
// sound library print a page of errors before it fails. Ask the system first; a driver chosen
// by hand (SDL_AUDIODRIVER) is always tried.
bool mayHaveSoundDevice() {
    if (const char* d = std::getenv("SDL_AUDIODRIVER"); d && *d) return true;
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        std::error_code ec;
        const std::string dir = run;
        if (std::filesystem::exists(dir + "/pulse/native", ec) || std::filesystem::exists(dir + "/pipewire-0", ec))
            return true;
    }
#ifdef __linux__
    std::ifstream cards("/proc/asound/cards"); // missing: the kernel has no sound support at all
    if (!cards) return false;
    std::string first;
    std::getline(cards, first);
    return !first.empty() && first.find("no soundcards") == std::string::npos;
#else
    return true;
#endif
}
} // namespace

std::unique_ptr<SdlSoundBackend> SdlSoundBackend::open(std::string& error) {
    if (!mayHaveSoundDevice()) {
        error = "no sound card or sound server found";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio driver: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlSoundBackend> b(new SdlSoundBackend());
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024; // ~23 ms: short enough for hits to feel immediate
    want.callback = &SdlSoundBackend::callback;
    want.userdata = b.get();
    SDL_AudioSpec got{};
    // The mixer writes stereo floats; SDL converts if the device wants something else, but the
    // rate follows the device so the resampling happens once, in the mixer.
    b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (b->device_ == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    b->rate_ = got.freq;
    SDL_PauseAudioDevice(b->device_, 0);
    return b;
}

SdlSoundBackend::~SdlSoundBackend() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

VoiceId SdlSoundBackend::start(std::shared_ptr<const SoundClip> clip, const VoiceParams& p, double) {
    mixer_.reap();
    return mixer_.start(std::move(clip), p);
}

void SdlSoundBackend::callback(void* self, std::uint8_t* stream, int len) {
    auto* b = static_cast<SdlSoundBackend*>(self);
    b->mixer_.mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(len) / (2 * sizeof(float)), b->rate_);
}

} // namespace zw
