// The small shaping functions the texture painters share: per-pixel grain, smooth bumps and
// steps, distance to a repeating joint and wood grain. Inside the texture generator only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"
#include "tools/texgen/Noise.h"
#include "tools/texgen/Trig.h"

namespace zw::tex {

inline constexpr float kTauF = static_cast<float>(kTau);

// Per-pixel grain in [-0.5, 0.5): pixel coordinates repeat with the image, so it tiles.
inline float grain(Vec2 p, std::uint32_t seed) {
    return unit(hash2(static_cast<int>(p.x), static_cast<int>(p.y), seed)) - 0.5f;
}

// 1 at `centre`, falling smoothly to 0 at `halfWidth` away.
inline float bump(float x, float centre, float halfWidth) {
    const float t = (x - centre) / halfWidth;
    return t * t >= 1 ? 0.0f : (1 - t * t) * (1 - t * t);
}

inline float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Distance from x to the nearest multiple of `period` (for joints that repeat).
inline float toGrid(float x, float period) {
    const float m = x - std::floor(x / period) * period;
    return std::min(m, period - m);
}

// Wood grain running along x: rings from a warped distance, fibres from stretched noise.
// `v` is the position across the board (0..1), `uv` the tile coordinates for the noise.
inline float woodGrain(Vec2 uv, float v, float rings, std::uint32_t seed) {
    const float warp = fbm(uv, 2, 4, 3, 0.5f, seed) * 1.6f;
    const float ring = 0.5f + 0.5f * sinT(kTauF * (rings * v + warp));
    const float fibre = fbm(uv, 1, 48, 2, 0.5f, seed + 7);
    return 0.65f * ring * ring + 0.35f * (0.5f + fibre);
}

} // namespace zw::tex
