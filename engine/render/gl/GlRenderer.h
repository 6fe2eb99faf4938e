// GlRenderer: draws frames through OpenGL 3.3 core. Create it once a GL context is current
// (the app's window owns the context); it must also be destroyed while that context is.
//
//   auto gl = std::make_unique<GlRenderer>(1280, 720);
//   if (!gl->ok()) { /* gl->error() says which shader failed */ }
//   world.addSystem<RenderSystem>(std::move(gl));
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace zw {

class GlRenderer final : public RenderBackend {
public:
    GlRenderer(int width, int height);
    ~GlRenderer() override;

    bool ok() const;
    const std::string& error() const;

    int width() const override { return width_; }
    int height() const override { return height_; }
    void resize(int width, int height) override;
    bool draws() const override { return true; }
    void draw(const FrameData& frame) override;
    void setRenderScale(float scale) override;
    double fragmentsDrawn() const override;
    // Reads the back buffer, so call it after draw and before the buffers are swapped.
    bool screenshot(const std::string& path, std::string& error) override;
    // The back buffer as RGBA rows from the top.
    void readPixels(std::vector<std::uint8_t>& rgba) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_, height_;
    float scale_ = 1;
};

} // namespace zw
