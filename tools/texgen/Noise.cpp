/*
 * Hashes lattice points into repeating noise and draws seeded random numbers. Value and gradient
 * noise wrap the four corners of the cell around a point, hash them under the seed and blend the
 * results. Fractal sums pass gradient noise through one shared octave loop, while the cellular
 * search hashes a block of cells directly. Periods and cell counts must be above zero, because
 * wrapping divides by them. The noise functions keep no state between calls; only the generator
 * carries some, so its results depend on the order of draws.
 */
#include "tools/texgen/Noise.h"

#include <cmath>

#include "tools/texgen/Trig.h"

namespace zw::tex {

namespace {

// The remainder in C++ takes the sign of the dividend, so a negative index needs the period added:
// -1 with period 4 gives -1, then 3.
int wrap(int i, int period) {
    const int m = i % period;
    return m < 0 ? m + period : m;
}

// Slope and curvature are both zero at 0 and 1, so neighbouring cells join without a visible
// crease.
float quintic(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Sixteen evenly spread unit gradients, so no direction is favoured.
struct Gradients {
    Vec2 dir[16];
    constexpr Gradients() {
        for (int i = 0; i < 16; ++i) {
            // The half step keeps the directions off the axes: the first lies at 11.25 degrees,
            // the next at 33.75.
            const float a = static_cast<float>(kTau) * (static_cast<float>(i) + 0.5f) / 16.0f;
            dir[i] = {cosT(a), sinT(a)};
        }
    }
};
constexpr Gradients kGradients;

} // namespace

std::uint32_t hash32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// The coordinates are mixed in one after the other, so swapping x and y gives another hash. The
// added constant matters because hash32 maps 0 to 0.
std::uint32_t hash2(int x, int y, std::uint32_t seed) {
    const std::uint32_t h = hash32(static_cast<std::uint32_t>(x) * 0x9e3779b9u ^ hash32(seed));
    return hash32(h ^ (static_cast<std::uint32_t>(y) * 0x85ebca6bu + 0x632be5abu));
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 1 - 2^-24 and
// rounding never lifts it to 1.
float unit(std::uint32_t h) { return static_cast<float>(h >> 8) * (1.0f / 16777216.0f); }

std::uint32_t Rng::next() {
    // splitmix64: one add and a mix per draw.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

float Rng::uniform() { return unit(next()); }
float Rng::range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
// When n is zero or negative nothing is drawn, so the sequence does not advance.
int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

float valueNoise(Vec2 p, int periodX, int periodY, std::uint32_t seed) {
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = quintic(p.x - fx), ty = quintic(p.y - fy);
    auto v = [&](int dx, int dy) {
        // With period 4, a point at x = 3.5 blends corners 3 and 0, which is what closes the seam.
        return unit(hash2(wrap(x0 + dx, periodX), wrap(y0 + dy, periodY), seed));
    };
    const float top = v(0, 0) + (v(1, 0) - v(0, 0)) * tx;
    const float bottom = v(0, 1) + (v(1, 1) - v(0, 1)) * tx;
    return top + (bottom - top) * ty;
}

float gradientNoise(Vec2 p, int periodX, int periodY, std::uint32_t seed) {
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float rx = p.x - fx, ry = p.y - fy;
    auto g = [&](int dx, int dy) {
        const Vec2 d = kGradients.dir[hash2(wrap(x0 + dx, periodX), wrap(y0 + dy, periodY), seed) & 15u];
        // The dot product of the corner's gradient with the offset from that corner to the point.
        // On a lattice point the offset and both blend weights are zero, hence the zero there.
        return d.x * (rx - static_cast<float>(dx)) + d.y * (ry - static_cast<float>(dy));
    };
    const float tx = quintic(rx), ty = quintic(ry);
    const float top = g(0, 0) + (g(1, 0) - g(0, 0)) * tx;
    const float bottom = g(0, 1) + (g(1, 1) - g(0, 1)) * tx;
    // Two-dimensional gradient noise peaks near ±0.7; scale it out to about ±1.
    return (top + (bottom - top) * ty) * 1.41f;
}

namespace {

template <class Octave>
float fractal(Vec2 uv, int cellsX, int cellsY, int octaves, float gain, std::uint32_t seed, Octave octave) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Doubling whole cell counts keeps each octave periodic over the tile: 4 cells become 8,
        // then 16.
        const int px = cellsX << o, py = cellsY << o;
        sum += amp * octave(Vec2{uv.x * static_cast<float>(px), uv.y * static_cast<float>(py)}, px, py,
                            seed + static_cast<std::uint32_t>(o) * 1013u);
        norm += amp;
        amp *= gain;
    }
    return sum / norm;
}

} // namespace

float fbm(Vec2 uv, int cellsX, int cellsY, int octaves, float gain, std::uint32_t seed) {
    return fractal(uv, cellsX, cellsY, octaves, gain, seed, gradientNoise);
}

float turbulence(Vec2 uv, int cellsX, int cellsY, int octaves, float gain, std::uint32_t seed) {
    return fractal(uv, cellsX, cellsY, octaves, gain, seed,
                   [](Vec2 p, int px, int py, std::uint32_t s) { return std::fabs(gradientNoise(p, px, py, s)); });
}

Cell cellular(Vec2 uv, int cellsX, int cellsY, float jitter, std::uint32_t seed) {
    const Vec2 p{uv.x * static_cast<float>(cellsX), uv.y * static_cast<float>(cellsY)};
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    const int cx = static_cast<int>(fx), cy = static_cast<int>(fy);
    Cell c;
    float d1 = 1e9f, d2 = 1e9f;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const std::uint32_t h = hash2(wrap(cx + dx, cellsX), wrap(cy + dy, cellsY), seed);
            // The hash uses the wrapped cell but the position the unwrapped one, so distances stay
            // right across the tile's edge. Jitter 0 puts the point at the cell's centre; 1 lets
            // it reach anywhere in the cell.
            const Vec2 point{fx + static_cast<float>(dx) + 0.5f + jitter * (unit(h) - 0.5f),
                             fy + static_cast<float>(dy) + 0.5f + jitter * (unit(hash32(h)) - 0.5f)};
            const Vec2 d = point - p;
            const float dd = d.sqrMagnitude();
            // Squared distances are enough for ranking, so the roots wait until the end. A new
            // nearest point pushes the old one down to second; on a tie the first found keeps its
            // id and f2 equals f1.
            if (dd < d1) {
                d2 = d1;
                d1 = dd;
                c.id = h;
                c.toNearest = d;
            } else if (dd < d2) {
                d2 = dd;
            }
        }
    }
    c.f1 = std::sqrt(d1);
    c.f2 = std::sqrt(d2);
    return c;
}

} // namespace zw::tex
