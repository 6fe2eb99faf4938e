// Camera: looks along its object's forward (+z) and draws the scene into the window. Several
// enabled cameras draw in order of `depth`, lowest first.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Mat4.h"

namespace zw {

enum class CameraClear : std::int32_t {
    SolidColor = 0, // clears colour and depth
    DepthOnly = 1,  // draws over what earlier cameras drew
    Sky = 2,        // clears depth and draws the scene's sky (see RenderSettings) behind everything
};

class Camera : public Component {
    ZW_COMPONENT(Camera)
public:
    float fieldOfView = 60;   // vertical, degrees (drawn clamped to 1 … 179)
    float nearClip = 0.3f;    // units
    float farClip = 1000;     // units; nothing beyond is drawn
    Color clearColor{0.19f, 0.30f, 0.47f, 1};
    CameraClear clearFlags = CameraClear::SolidColor;
    std::int32_t depth = 0;

    // Size of the window the camera draws into, in pixels; 1280 × 720 in a world without a
    // renderer. The scaled sizes apply the renderer's resolution scale.
    int pixelWidth() const;
    int pixelHeight() const;
    int scaledPixelWidth() const;
    int scaledPixelHeight() const;
    float aspect() const;

    // The values actually drawn with: the field of view clamped, far beyond near.
    float drawnFieldOfView() const;
    float drawnNearClip() const;
    float drawnFarClip() const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    // A world point in window pixels (origin bottom-left); z is the distance in front of the
    // camera (negative behind it).
    Vec3 worldToScreenPoint(const Vec3& p) const;

    void reflect(Reflect& r) override;
};

} // namespace zw
