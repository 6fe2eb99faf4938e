#include "engine/render/Material.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <stb_image.h>

namespace zw {

Material::Material() {
    static std::atomic<std::uint64_t> next{1};
    id = next++;
}

namespace {
using json = nlohmann::json;

bool readColor(const json& v, bool allowAlpha, Color& out) {
    if (!v.is_array() || v.size() < 3 || v.size() > (allowAlpha ? 4u : 3u)) return false;
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        c[i] = v[i].get<float>();
        if (!(c[i] >= 0.0f)) return false; // negative or NaN
    }
    out = {c[0], c[1], c[2], c[3] > 1.0f ? 1.0f : c[3]};
    return true;
}
} // namespace

std::shared_ptr<Material> Material::parse(const std::string& text, const std::string& file,
                                          const std::string& assetsRoot, std::string& error) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = file + ": not a JSON object";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->name = std::filesystem::path(file).stem().string();
    for (const auto& [key, v] : doc.items()) {
        if (key == "color") {
            if (!readColor(v, true, m->color)) {
                error = file + ": \"color\" must be [r, g, b] or [r, g, b, a] of numbers from 0";
                return nullptr;
            }
        } else if (key == "emission") {
            if (!readColor(v, false, m->emission)) {
                error = file + ": \"emission\" must be [r, g, b] of numbers from 0";
                return nullptr;
            }
        } else if (key == "tiling") {
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
                error = file + ": \"tiling\" must be [u, v]";
                return nullptr;
            }
            m->tiling = {v[0].get<float>(), v[1].get<float>()};
        } else if (key == "texture") {
            if (!v.is_string() || v.get<std::string>().empty()) {
                error = file + ": \"texture\" must be an image path";
                return nullptr;
            }
            m->texturePath = v.get<std::string>();
            std::string why;
            m->texture = loadImageFile(assetsRoot + "/" + m->texturePath, why);
            if (!m->texture) {
                error = file + ": \"texture\": " + why;
                return nullptr;
            }
        } else {
            // A misspelt key would otherwise silently leave the default look.
            error = file + ": unknown key \"" + key + "\"";
            return nullptr;
        }
    }
    return m;
}

std::shared_ptr<Material> Material::load(const std::string& path, const std::string& assetsRoot, std::string& error) {
    std::string full = path;
    if (std::filesystem::path(full).extension().empty()) full += ".json";
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        error = full + ": cannot open material file";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), full, assetsRoot, error);
}

std::shared_ptr<Image2D> loadImageFile(const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* px = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!px) {
        const char* why = stbi_failure_reason();
        error = path + ": cannot read image (" + (why ? why : "unknown reason") + ")";
        return nullptr;
    }
    auto img = std::make_shared<Image2D>();
    img->width = w;
    img->height = h;
    img->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::memcpy(img->rgba.data(), px, img->rgba.size());
    stbi_image_free(px);
    return img;
}

} // namespace zw
