// RenderSystem: the world's renderer, drawing phase 8 of the frame: every camera's 3D view, the
// particles, then the overlay the UI filled (which it clears). Holds the backend.
//
//   world.addSystem<RenderSystem>(std::make_unique<GlRenderer>(1280, 720)); // GL context current
//   world.addSystem<RenderSystem>(std::make_unique<NullRenderer>(1280, 720)); // headless
#pragma once

#include <memory>
#include <string>

#include "engine/core/System.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

namespace zw {

class World;

class RenderSystem : public System {
public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    static RenderSystem* of(const World& w);

    RenderBackend& backend() { return *backend_; }
    int width() const { return backend_->width(); }
    int height() const { return backend_->height(); }
    // The window changed size (pixels).
    void resize(int width, int height) { backend_->resize(width, height); }
    // Resolution scale reported by Camera::scaledPixelWidth (1 = full size).
    float renderScale() const { return renderScale_; }
    // Below 1 the 3D views are drawn smaller and stretched over the window; the HUD and
    // screenshots keep the window's size.
    void setRenderScale(float s) {
        renderScale_ = s > 0.01f ? (s < 1 ? s : 1.0f) : 0.01f;
        backend_->setRenderScale(renderScale_);
    }

    // Works out and draws one frame, then clears the world's overlay.
    void renderFrame(World& w);
    void render(World& w) override { renderFrame(w); }
    void addedTo(World& w) override;
    // Writes the last drawn frame as a PNG (call before the window's buffers are swapped).
    bool screenshot(const std::string& path, std::string& error) { return backend_->screenshot(path, error); }

    // Finds the ground under blob shadows and soft particles; the app wires one that asks the
    // physics. Without it shadows lie at their object's lowest point and particles do not fade.
    void setGroundProbe(GroundProbe probe) { probe_ = std::move(probe); }

    // The merged static scenery (see MeshRenderer::isStatic).
    const StaticScenery& staticScenery() const { return statics_; }

    // What the last frame drew (empty with the null renderer).
    const FrameStats& lastStats() const { return frame_.stats; }

    // Sums over the frames drawn so far: how much each frame cost the rasteriser on average.
    struct Totals {
        std::uint64_t frames = 0;
        std::uint64_t countedFrames = 0; // those with a fragment count
        double fragments = 0;            // written by the 3D views, depth test passed
        double viewPixels = 0;           // the 3D views' pixels (scaled), over the counted frames
        double triangles = 0, batches = 0, drawn = 0;
    };
    const Totals& totals() const { return totals_; }

private:
    std::unique_ptr<RenderBackend> backend_;
    FrameData frame_;
    GroundProbe probe_;
    StaticScenery statics_;
    float renderScale_ = 1;
    Totals totals_;
};

} // namespace zw
