/*
 * Fills float images and height fields from a function of position, and turns a finished image
 * into PNG bytes. Values are stored as the callbacks return them and stay floating point until
 * encodePng, which has rawBytes round each channel through toByte before stb compresses the rows.
 */
#include "tools/texgen/Pixmap.h"

#include <stb_image_write.h>

namespace zw::tex {

namespace {
// C++ keeps the dividend's sign in %, so with n = 256, -1 stays -1 and is lifted to 255, while 256
// gives 0. n must not be 0.
int wrapIndex(int i, int n) {
    const int m = i % n;
    return m < 0 ? m + n : m;
}
} // namespace

Pixmap::Pixmap(int w, int h, Color fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

const Color& Pixmap::wrapped(int x, int y) const { return at(wrapIndex(x, width), wrapIndex(y, height)); }

float Field::wrapped(int x, int y) const { return at(wrapIndex(x, width), wrapIndex(y, height)); }

void shade(Pixmap& img, const std::function<Color(Vec2 p, Vec2 uv)>& fn) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            img.at(x, y) = fn(p, {p.x / static_cast<float>(img.width), p.y / static_cast<float>(img.height)});
        }
}

void shade(Field& f, const std::function<float(Vec2 p, Vec2 uv)>& fn) {
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            f.at(x, y) = fn(p, {p.x / static_cast<float>(f.width), p.y / static_cast<float>(f.height)});
        }
}

std::uint8_t toByte(float v) {
    const float c = v < 0 ? 0 : (v > 1 ? 1 : v);
    // Adding 0.5 makes the truncating cast round to nearest: 0.5 becomes 127.5, then 128.
    return static_cast<std::uint8_t>(static_cast<int>(c * 255.0f + 0.5f));
}

std::vector<std::uint8_t> rawBytes(const Pixmap& img, int channels) {
    std::vector<std::uint8_t> raw;
    raw.reserve(img.pixels.size() * static_cast<std::size_t>(channels));
    for (const Color& c : img.pixels) {
        raw.push_back(toByte(c.r));
        raw.push_back(toByte(c.g));
        raw.push_back(toByte(c.b));
        // Any count but 4 yields three bytes per pixel, so the row stride in encodePng fits only 3
        // or 4.
        if (channels == 4) raw.push_back(toByte(c.a));
    }
    return raw;
}

std::vector<std::uint8_t> encodePng(const Pixmap& img, int channels) {
    const std::vector<std::uint8_t> raw = rawBytes(img, channels);
    std::vector<std::uint8_t> png;
    // A global of stb's: it stays at 9 for later PNG writes in the process.
    stbi_write_png_compression_level = 9;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            out->insert(out->end(), bytes, bytes + size);
        },
        &png, img.width, img.height, channels, raw.data(), img.width * channels);
    return png;
}

} // namespace zw::tex
