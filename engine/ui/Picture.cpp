/*
 * Loads an image file together with the optional JSON file that says which of its edges must not
 * stretch. The pixels are decoded first, because the insets are checked against the picture's real
 * size. A Picture is handed out only when both steps succeed; otherwise the caller gets null and a
 * message.
 */
#include "engine/ui/Picture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

// Static, so this copy never clashes with another module's stb build or with libstb.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace zw {

std::shared_ptr<const Picture> Picture::load(const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb deliver four channels whatever the file has, which the w * h * 4
    // below relies on; `channels` receives the file's own count.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        error = "cannot read image '" + path + "': " + (why ? why : "unknown error");
        return nullptr;
    }
    auto img = std::make_shared<Image2D>();
    img->width = w;
    img->height = h;
    img->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    img->version = 1;
    // Freed as soon as the copy exists, so the early return further down has nothing left to
    // release.
    stbi_image_free(pixels);
    auto pic = std::make_shared<Picture>();
    std::filesystem::path side(path);
    // "ui/box.png" looks for "ui/box.json".
    side.replace_extension(".json");
    // A file that does not open is no error: the insets simply stay 0.
    if (std::ifstream in(side, std::ios::binary); in) {
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string why;
        if (!parseInsets(text, img->width, img->height, pic->insets, why)) {
            error = "bad insets file '" + side.string() + "': " + why;
            return nullptr;
        }
    }
    pic->image = std::move(img);
    return pic;
}

bool Picture::parseInsets(const std::string& text, int width, int height, SliceInsets& out, std::string& error) {
    // The false turns exceptions off, so bad JSON comes back as a discarded value. The tests that
    // follow rely on their order: a const object may be indexed only with a key it is known to
    // have.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("insets") || !j["insets"].is_object()) {
        error = "expected { \"insets\": { \"left\": ..., \"right\": ..., \"top\": ..., \"bottom\": ... } }";
        return false;
    }
    const nlohmann::json& in = j["insets"];
    // Collected in a local, so `out` is untouched unless all four values pass.
    SliceInsets s;
    for (auto [name, field] : {std::pair{"left", &s.left}, {"right", &s.right}, {"top", &s.top}, {"bottom", &s.bottom}}) {
        if (!in.contains(name) || !in[name].is_number() || in[name].get<double>() < 0) {
            error = std::string("\"") + name + "\" must be a number of pixels, 0 or more";
            return false;
        }
        *field = in[name].get<float>();
    }
    // Meeting exactly is allowed: 22 + 22 fits a picture 44 wide, leaving no middle, but not one
    // 43 wide.
    if (s.left + s.right > static_cast<float>(width) || s.top + s.bottom > static_cast<float>(height)) {
        error = "insets overlap on a " + std::to_string(width) + " x " + std::to_string(height) + " picture";
        return false;
    }
    out = s;
    return true;
}

} // namespace zw
