/*
 * Turns the camera's fields and transform into matrices and screen positions. The raw lens fields
 * pass through the drawn...() getters, which replace unusable values, before projectionMatrix()
 * uses them. Sizes come from the world's RenderSystem, or from fixed defaults when there is none,
 * and worldToScreenPoint() combines both.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace zw {

namespace {
// The reference window size, for worlds that have no renderer (some tests, tools).
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
} // namespace

int Camera::pixelWidth() const {
    const RenderSystem* rs = RenderSystem::of(world());
    return rs ? rs->width() : kDefaultWidth;
}
int Camera::pixelHeight() const {
    const RenderSystem* rs = RenderSystem::of(world());
    return rs ? rs->height() : kDefaultHeight;
}
// Rounded to the nearest pixel: a width of 1366 at render scale 0.75 is 1024.5 and gives 1025.
// Without a renderer no scale applies.
int Camera::scaledPixelWidth() const {
    const RenderSystem* rs = RenderSystem::of(world());
    return rs ? static_cast<int>(std::lround(static_cast<float>(rs->width()) * rs->renderScale())) : kDefaultWidth;
}
int Camera::scaledPixelHeight() const {
    const RenderSystem* rs = RenderSystem::of(world());
    return rs ? static_cast<int>(std::lround(static_cast<float>(rs->height()) * rs->renderScale())) : kDefaultHeight;
}
// A window of zero height gets a square aspect instead of a division by zero.
float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

// Designer code may push the field of view anywhere (a held zoom button has no limit); the
// projection stays finite and upright whatever the field holds.
float Camera::drawnFieldOfView() const { return std::isfinite(fieldOfView) ? clamp(fieldOfView, 1.0f, 179.0f) : 60.0f; }
float Camera::drawnNearClip() const { return std::isfinite(nearClip) ? std::max(nearClip, 0.01f) : 0.3f; }
float Camera::drawnFarClip() const {
    const float nearest = drawnNearClip();
    return std::isfinite(farClip) && farClip > nearest + 0.01f ? farClip : nearest + 0.01f;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    return Mat4::view(t.position(), t.rotation());
}

Mat4 Camera::projectionMatrix() const {
    return Mat4::perspective(drawnFieldOfView(), aspect(), drawnNearClip(), drawnFarClip());
}

// x and y are in unscaled window pixels, z is the view-space depth. A point behind the camera
// still gets an x and y, so callers must check z.
Vec3 Camera::worldToScreenPoint(const Vec3& p) const {
    const Vec3 v = viewMatrix().transformPoint(p);
    const auto c = projectionMatrix().transform4(v);
    // Points level with the camera have w near 0; the floor keeps the division finite.
    const float w = std::fabs(c[3]) > 1e-6f ? c[3] : 1e-6f;
    // Maps -1..1 onto the window: 0.5 across a width of 1280 becomes 0.75 * 1280 = 960.
    return {(c[0] / w * 0.5f + 0.5f) * static_cast<float>(pixelWidth()),
            (c[1] / w * 0.5f + 0.5f) * static_cast<float>(pixelHeight()), v.z};
}


void Camera::reflect(Reflect& r) {
    r.field("fieldOfView", fieldOfView);
    r.field("nearClip", nearClip);
    r.field("farClip", farClip);
    r.field("clearColor", clearColor);
    r.field("clearFlags", clearFlags);
    r.field("depth", depth);
}

} // namespace zw
