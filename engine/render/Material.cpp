/*
 * Turns material descriptions written as JSON into Material objects that may carry a loaded
 * texture. Loading reads a whole file into memory and hands its text to the parser, which starts
 * from a default material and overwrites a field for each key it meets. A malformed value or
 * unknown key ends the parse with a null result and a message in `error`, so a caller never
 * receives a half-filled material. A missing picture is the exception: it is logged and the
 * material is still returned.
 */
#include "engine/render/Material.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <mutex>
#include <set>

#include "engine/core/Log.h"

namespace zw {

Material::Material() {
    // The counter is shared by all threads, so it is atomic: two materials constructed at once
    // still get different ids, the first being 1.
    static std::atomic<std::uint64_t> next{1};
    id = next++;
}

namespace {
using json = nlohmann::json;

bool readColor(const json& v, bool allowAlpha, Color& out) {
    if (!v.is_array() || v.size() < 3 || v.size() > (allowAlpha ? 4u : 3u)) return false;
    // Alpha starts at 1, so a three-number colour comes out opaque. The size check above also
    // keeps the loop inside these four slots.
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        c[i] = v[i].get<float>();
        if (!(c[i] >= 0.0f)) return false; // negative or NaN
    }
    // Only alpha is capped; the other channels may exceed 1. [2, 0.5, 0, 1.5] gives (2, 0.5, 0,
    // 1).
    out = {c[0], c[1], c[2], c[3] > 1.0f ? 1.0f : c[3]};
    return true;
}

// A texture path stays inside the assets folder: no absolute paths, no climbing out with "..".
bool safeRelativePath(const std::string& p) {
    const std::filesystem::path path(p);
    // Where a backslash is not a separator, "..\x.png" would be one part and slip past the
    // comparison below, so backslashes are refused outright.
    if (path.is_absolute() || p.find('\\') != std::string::npos) return false;
    // Compares whole parts: "a..b.png" passes, while "a/../b.png" is refused even though it would
    // end up inside the folder.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

// Each missing picture is reported once, however many materials name it.
void logMissingOnce(const std::string& material, const std::string& texture) {
    // The set lasts as long as the program and may be reached from several threads, hence the
    // lock. It is keyed by texture alone, so only the first material to name a picture appears in
    // the log.
    static std::mutex m;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> lock(m);
    if (told.insert(texture).second)
        log("texture " + texture + " not found (named by " + material + "): drawing its plain colour");
}
} // namespace

std::shared_ptr<Material> Material::parse(const std::string& text, const std::string& file,
                                          const std::string& assetsRoot, std::string& error) {
    // With exceptions switched off, bad syntax yields a discarded value instead of a throw.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = file + ": not a JSON object";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->name = std::filesystem::path(file).stem().string();
    // The JSON library keeps object keys sorted, so with several mistakes the alphabetically first
    // key is reported, whatever the order in the file.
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
        } else if (key == "emissionFromTexture") {
            if (!v.is_boolean()) {
                error = file + ": \"emissionFromTexture\" must be true or false";
                return nullptr;
            }
            m->emissionFromTexture = v.get<bool>();
        } else if (key == "tiling") {
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
                error = file + ": \"tiling\" must be [u, v]";
                return nullptr;
            }
            m->tiling = {v[0].get<float>(), v[1].get<float>()};
        } else if (key == "tint") {
            if (!readColor(v, true, m->tint)) {
                error = file + ": \"tint\" must be [r, g, b] or [r, g, b, a] of numbers from 0";
                return nullptr;
            }
        } else if (key == "specular") {
            if (!v.is_number() || !(v.get<float>() >= 0.0f) || v.get<float>() > 1.0f) {
                error = file + ": \"specular\" must be a number from 0 to 1";
                return nullptr;
            }
            m->specular = v.get<float>();
        } else if (key == "wrap") {
            const std::string w = v.is_string() ? v.get<std::string>() : "";
            if (w == "repeat") m->wrap = TextureWrap::Repeat;
            else if (w == "clamp") m->wrap = TextureWrap::Clamp;
            else {
                error = file + ": \"wrap\" must be \"repeat\" or \"clamp\"";
                return nullptr;
            }
        } else if (key == "mapping") {
            const std::string w = v.is_string() ? v.get<std::string>() : "";
            if (w == "mesh" || w == "world") m->worldMapping = w == "world";
            else {
                error = file + ": \"mapping\" must be \"mesh\" or \"world\"";
                return nullptr;
            }
        } else if (key == "texture") {
            // The type test must come first, because get<std::string>() throws on a value that is
            // not a string.
            if (!v.is_string() || v.get<std::string>().empty() || !safeRelativePath(v.get<std::string>())) {
                error = file + ": \"texture\" must be an image path inside the assets folder";
                return nullptr;
            }
            m->texturePath = v.get<std::string>();
            const std::string full = assetsRoot + "/" + m->texturePath;
            // Passing an error code keeps the lookup from throwing; a path that cannot be examined
            // counts as missing.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(full, ec)) {
                logMissingOnce(file, m->texturePath);
                // texturePath stays set although no picture was loaded.
                continue;
            }
            std::string why;
            // Unlike a missing picture, one that exists but cannot be loaded fails the whole
            // material.
            auto tex = loadTextureFile(full, m->texturePath, why);
            if (!tex) {
                error = file + ": \"texture\": " + why;
                return nullptr;
            }
            m->texture = std::move(tex);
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
    // "mats/brick" opens "mats/brick.json", but "brick.v2" already has an extension and is opened
    // as it stands.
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

} // namespace zw
