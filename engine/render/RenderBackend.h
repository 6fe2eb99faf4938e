// Where a frame is drawn: the GL renderer, or the null renderer of headless runs.
#pragma once

#include <string>

namespace zw {

struct FrameData;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void resize(int width, int height) = 0;
    // False for the null renderer: the frame is then not even worked out.
    virtual bool draws() const = 0;
    virtual void draw(const FrameData& frame) = 0;
    // Reads back the last drawn frame and writes it as a PNG; false and `error` if it cannot.
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
};

// Headless: keeps a size for cameras, draws nothing.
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
