// SoundSystem: the world's sound service. Holds the backend (device or null), keeps the voices
// of playing sources in step with their volume, pitch and pan once per frame, and forgets the
// sources that have finished.
//
//   desktop:  std::string why; world.addSystem<SoundSystem>(SoundSystem::openDevice(&why));
//   headless: world.addSystem<SoundSystem>(nullptr); // the null backend
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/sound/SoundBackend.h"

namespace zw {

class SoundSource;
class World;

class SoundSystem : public System {
public:
    // Null means the null backend.
    explicit SoundSystem(std::unique_ptr<SoundBackend> backend);
    ~SoundSystem() override;

    // The SDL device when one opens, otherwise the null backend (and `why` says what failed).
    static std::unique_ptr<SoundBackend> openDevice(std::string* why = nullptr);

    SoundBackend& backend() { return *backend_; }
    // The world's backend; worlds without a sound system share one null backend.
    static SoundBackend& backendFor(World& w);

    // Called by SoundSource::play.
    void track(SoundSource& s);
    std::size_t trackedCount() const { return tracked_.size(); }

    void render(World& w) override;

private:
    std::unique_ptr<SoundBackend> backend_;
    std::vector<Ref<SoundSource>> tracked_;
};

} // namespace zw
