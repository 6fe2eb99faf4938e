// An image being drawn: floating-point RGBA with straight alpha, values as they will be stored
// (sRGB-encoded, 0..1), and the PNG bytes it becomes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace zw::tex {

struct Pixmap {
    int width = 0, height = 0;
    std::vector<Color> pixels;

    Pixmap() = default;
    Pixmap(int w, int h, Color fill = Color::clear());

    Color& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Color& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Coordinates taken modulo the size, for textures that tile.
    const Color& wrapped(int x, int y) const;
};

// A scalar per pixel (height, mask, wear) with the same wrapping lookup.
struct Field {
    int width = 0, height = 0;
    std::vector<float> values;

    Field() = default;
    Field(int w, int h, float fill = 0) : width(w), height(h), values(static_cast<std::size_t>(w) * h, fill) {}
    float& at(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
    float at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
    float wrapped(int x, int y) const;
};

// Sets every pixel from its position: pixel centre `p` in pixels and tile coordinates `uv` in [0, 1).
void shade(Pixmap& img, const std::function<Color(Vec2 p, Vec2 uv)>& fn);
void shade(Field& f, const std::function<float(Vec2 p, Vec2 uv)>& fn);

// 0xRRGGBB as a colour.
constexpr Color rgb(std::uint32_t hex, float alpha = 1.0f) {
    return {static_cast<float>((hex >> 16) & 255u) / 255.0f, static_cast<float>((hex >> 8) & 255u) / 255.0f,
            static_cast<float>(hex & 255u) / 255.0f, alpha};
}
// Colour times a brightness factor, alpha kept.
constexpr Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Colour mixed toward another, alpha included; t is clamped to [0, 1].
constexpr Color mix(Color a, Color b, float t) { return Color::lerp(a, b, t); }

// The image's bytes as they go into the PNG, rows from the top.
std::vector<std::uint8_t> rawBytes(const Pixmap& img, int channels);
// The image as PNG bytes with 3 (opaque) or 4 channels, at stb's strongest compression.
std::vector<std::uint8_t> encodePng(const Pixmap& img, int channels);
// One channel value as the byte it is stored as.
std::uint8_t toByte(float v);

} // namespace zw::tex
