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
    // Draws the 3D views into a buffer `scale` times the window's size (1 = the window itself)
    // and stretches it over the window before the overlay, which stays at full size.
    virtual void setRenderScale(float /*scale*/) {}
    // Fragments the 3D views of a recent frame wrote (depth test passed), or -1 when unknown.
    virtual double fragmentsDrawn() const { return -1; }
    // Reads back the last drawn frame and writes it as a PNG; false and `error` if it cannot.
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
};

} // namespace zw
