#include "engine/sound/register.h"

#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/sound/SoundClip.h"
#include "engine/sound/SoundSource.h"

namespace zw {

namespace {
// Scene files name clips without the extension ("sounds/thud"); a path that already ends in
// ".wav" is taken as it is.
std::string wavPath(const std::string& path) {
    const std::string ext = ".wav";
    if (path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0) return path;
    return path + ext;
}
} // namespace

void registerSoundTypes(TypeRegistry& registry) {
    registry.add<SoundSource>();
    Assets::registerLoader(SoundClip::kAssetKind, [](const std::string& path, std::string& error) {
        return std::static_pointer_cast<const void>(SoundClip::loadWav(wavPath(path), error));
    });
}

void registerSoundTypes() { registerSoundTypes(TypeRegistry::global()); }

} // namespace zw
