/*
 * Owns the backend that sources play on and a list of the sources to follow. SoundSource::play
 * adds to the list, and render updates and prunes it.
 */
#include "engine/sound/SoundSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sound/NullSoundBackend.h"
#include "engine/sound/SoundSource.h"
#include "engine/sound/sdl/SdlSoundBackend.h"

namespace zw {

SoundSystem::SoundSystem(std::unique_ptr<SoundBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<NullSoundBackend>();
}

SoundSystem::~SoundSystem() = default;

std::unique_ptr<SoundBackend> SoundSystem::openDevice(std::string* why) {
    std::string error;
    if (auto sdl = SdlSoundBackend::open(error)) return sdl;
    if (why) *why = error;
    return std::make_unique<NullSoundBackend>();
}

SoundBackend& SoundSystem::backendFor(World& w) {
    if (SoundSystem* s = w.system<SoundSystem>()) return s->backend();
    static NullSoundBackend shared;
    return shared;
}

void SoundSystem::track(SoundSource& s) {
    Ref<SoundSource> ref(s);
    // A restarted source may still be listed; a second entry would update it twice per frame.
    if (std::find(tracked_.begin(), tracked_.end(), ref) == tracked_.end()) tracked_.push_back(ref);
}

void SoundSystem::render(World&) {
    // Playing sources follow changes made this frame; finished ones drop out of the list.
    std::erase_if(tracked_, [](Ref<SoundSource>& r) {
        // playing() pushes the current parameters before it asks the backend, so this test also
        // does the per-frame update.
        SoundSource* s = r.get();
        return !s || !s->playing();
    });
    // Called for its side effect: the SDL backend reaps finished voices here.
    backend_->voiceCount();
}

} // namespace zw
