// Material: how a surface looks, read from assets/materials/NAME.json. Asset kind "material".
//   { "color": [r, g, b(, a)], "emission": [r, g, b], "texture": "textures/road.png",
//     "tiling": [u, v] }
// Every key is optional; colours are linear 0..1; an alpha below 1 draws the surface blended
// after the opaque ones. The texture (PNG, relative to the assets folder) multiplies the colour.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/DrawList2D.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace zw {

class Material {
public:
    static constexpr const char* kAssetKind = "material";

    Material();
    std::string name;
    Color color = Color::white();
    Color emission = Color::black(); // added after lighting, so it shows in the dark
    std::shared_ptr<const Image2D> texture;
    std::string texturePath;
    Vec2 tiling{1, 1}; // texture repeats per unit of uv
    std::uint64_t id;  // unique per material, for batching

    bool transparent() const { return color.a < 0.999f; }

    // `assetsRoot` is the folder a texture path is relative to. Null and a one-line error
    // naming the file and the key when the text is not a material.
    static std::shared_ptr<Material> parse(const std::string& text, const std::string& file,
                                           const std::string& assetsRoot, std::string& error);
    // Reads PATH, or PATH.json when PATH has no extension.
    static std::shared_ptr<Material> load(const std::string& path, const std::string& assetsRoot, std::string& error);
};

// Decodes a PNG (or any image stb_image reads) into RGBA8 rows from the top.
std::shared_ptr<Image2D> loadImageFile(const std::string& path, std::string& error);

} // namespace zw
