// NullRenderer: the renderer of headless runs. Keeps a window size for cameras, draws nothing,
// and so has no picture to save.
#pragma once

#include <string>

#include "engine/render/RenderBackend.h"

namespace zw {

class NullRenderer final : public RenderBackend {
public:
    NullRenderer(int width = 1280, int height = 720) : width_(width), height_(height) {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    void resize(int w, int h) override {
        width_ = w;
        height_ = h;
    }
    bool draws() const override { return false; }
    void draw(const FrameData&) override {}
    bool screenshot(const std::string&, std::string& error) override {
        error = "no picture to save: the null renderer draws nothing";
        return false;
    }

private:
    int width_, height_;
};

} // namespace zw
