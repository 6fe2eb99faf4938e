// Noise for tiling textures. Everything here is periodic: a pattern asked for with period P
// lattice cells repeats exactly every P cells, so a texture built from tile coordinates in
// [0, 1) with whole-number frequencies has no seam. All of it is integer hashing and plain
// float arithmetic, so the output is the same on every machine and every build.
#pragma once

#include <cstdint>

#include "engine/math/Vec2.h"

namespace zw::tex {

// A 32-bit integer hash with good avalanche (every input bit moves about half the output).
std::uint32_t hash32(std::uint32_t x);
// Hash of a lattice point under a seed.
std::uint32_t hash2(int x, int y, std::uint32_t seed);
// The hash mapped to [0, 1).
float unit(std::uint32_t h);

// A small seeded generator for placing things (knots, rivets, cracks). Same sequence everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint32_t next();
    float uniform();                       // [0, 1)
    float range(float lo, float hi);       // [lo, hi)
    int below(int n);                      // [0, n), 0 when n <= 0
    bool chance(float p) { return uniform() < p; }

private:
    std::uint64_t state_;
};

// Value noise in [0, 1] at p (in lattice cells), repeating every (periodX, periodY) cells.
float valueNoise(Vec2 p, int periodX, int periodY, std::uint32_t seed);
// Gradient noise in about [-1, 1], zero on the lattice, repeating like valueNoise.
float gradientNoise(Vec2 p, int periodX, int periodY, std::uint32_t seed);

// Fractal sum of gradient noise over tile coordinates uv (one tile = [0, 1)²). The first octave
// has (cellsX, cellsY) cells across the tile, each next one twice as many and `gain` times as
// strong. About [-1, 1], most of it within ±0.5.
float fbm(Vec2 uv, int cellsX, int cellsY, int octaves, float gain, std::uint32_t seed);
// The same over |noise|: sharp creases, for ridges, veins and cloud edges. In [0, 1].
float turbulence(Vec2 uv, int cellsX, int cellsY, int octaves, float gain, std::uint32_t seed);

// Cellular (Worley) noise over tile coordinates: one jittered point per cell on a
// cellsX × cellsY grid that wraps. Distances are in cell units.
struct Cell {
    float f1 = 0;       // distance to the nearest point
    float f2 = 0;       // distance to the second nearest
    std::uint32_t id = 0; // hash of the nearest point's cell, for a per-cell colour
    Vec2 toNearest;     // offset from uv to the nearest point, in cell units
};
Cell cellular(Vec2 uv, int cellsX, int cellsY, float jitter, std::uint32_t seed);

} // namespace zw::tex
