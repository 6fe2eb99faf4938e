/*
 * Decides, as a music object is created, whether it or the one already kept goes on playing.
 * Objects without a scene count as kept; the clip's address tells whether two tracks are the same.
 */
#include "game/scenes/MusicController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/sound/SoundSource.h"

namespace {
// Without a sound source the result is null, so two silent objects count as the same track.
const void* trackOf(const zw::SceneObject& o) {
    const zw::SoundSource* s = o.get<zw::SoundSource>();
    return s ? static_cast<const void*>(s->clip.get()) : nullptr;
}
} // namespace

void MusicController::onCreate() {
    for (MusicController* other : world().findAll<MusicController>()) {
        if (other == this || other->object().scene() != nullptr) continue;
        if (trackOf(other->object()) == trackOf(object())) {
            // Silent at once: the copy must not restart the track for the frame it has left.
            if (zw::SoundSource* s = object().get<zw::SoundSource>()) {
                s->stop();
                s->setEnabled(false);
            }
            world().destroy(object());
            return;
        }
        world().destroy(other->object());
    }
    world().keepAcrossLoads(object());
}
