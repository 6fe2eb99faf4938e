/*
 * Works out one frame on the CPU and hands it to the backend, or skips both when the backend does
 * not draw, and empties the overlay either way.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/World.h"

namespace zw {

// A null backend is replaced, so backend_ can be used without a check.
RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullRenderer>()) {}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::of(const World& w) { return w.system<RenderSystem>(); }

void RenderSystem::addedTo(World& w) { w.overlay().unseen = !backend_->draws(); }

void RenderSystem::renderFrame(World& w) {
    if (backend_->draws()) {
        buildFrame(w, backend_->width(), backend_->height(), frame_, probe_ ? &probe_ : nullptr, &statics_);
        // Only a pointer is kept, so draw must come before the clear below.
        frame_.overlay = &w.overlay();
        frame_.stats.overlayQuads = w.overlay().quads.size();
        backend_->draw(frame_);
    }
    w.overlay().clear();
}

} // namespace zw
