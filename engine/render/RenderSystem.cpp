/*
 * Runs one frame from world to backend: buildFrame fills the reused frame_, the overlay is
 * attached, the backend draws it and the running totals grow. A backend that does not draw skips
 * those steps.
 */
#include "engine/render/RenderSystem.h"

#include <cmath>

#include "engine/core/World.h"

namespace zw {

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullRenderer>()) {}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::of(const World& w) { return w.system<RenderSystem>(); }

// Tells the overlay whether anything will show it, asked once when the system joins the world.
void RenderSystem::addedTo(World& w) { w.overlay().unseen = !backend_->draws(); }

void RenderSystem::renderFrame(World& w) {
    if (backend_->draws()) {
        buildFrame(w, backend_->width(), backend_->height(), frame_, probe_ ? &probe_ : nullptr, &statics_);
        frame_.overlay = &w.overlay();
        frame_.stats.overlayQuads = w.overlay().quads.size();
        backend_->draw(frame_);
        ++totals_.frames;
        totals_.triangles += static_cast<double>(frame_.stats.triangles);
        totals_.batches += static_cast<double>(frame_.stats.batches);
        totals_.drawn += static_cast<double>(frame_.stats.drawn);
        const double fragments = backend_->fragmentsDrawn();
        // A negative count means the backend has none yet; such frames stay out of the fragment
        // and pixel sums, so their ratio covers the same frames.
        if (fragments >= 0 && !frame_.views.empty()) {
            ++totals_.countedFrames;
            totals_.fragments += fragments;
            totals_.viewPixels += std::round(backend_->width() * renderScale_) * std::round(backend_->height() * renderScale_);
        }
    }
    // Outside the test above, so quads do not pile up when nothing is drawn.
    w.overlay().clear();
}

} // namespace zw
