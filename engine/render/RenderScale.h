// The 3D view's scale on a screen denser than its layout: drawn at no more than `cap` device
// pixels per layout pixel (the HUD keeps the screen's full density), since shading every pixel
// of a 3x phone costs far more frame time than the sharpness it adds.
#pragma once

namespace zw::RenderScale {

inline constexpr float kMin = 0.25f; // the smallest share of the drawable the 3D view is drawn at

// The 3D view's share of the drawable for `pixelRatio` device pixels per layout pixel:
// cap / pixelRatio, within [kMin, 1]. A ratio or a cap that is not a positive number counts as 1.
float forPixelRatio(float pixelRatio, float cap);

} // namespace zw::RenderScale
