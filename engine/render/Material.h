// Material: how a surface looks, read from assets/materials/NAME.json. Asset kind "material".
//   { "color": [r, g, b(, a)], "emission": [r, g, b], "texture": "textures/road.png",
//     "tint": [r, g, b(, a)], "tiling": [u, v], "wrap": "repeat" | "clamp",
//     "mapping": "mesh" | "world", "specular": s, "emissionFromTexture": false }
// Every key is optional; colours are linear 0..1; an alpha below 1 draws the surface blended
// after the opaque ones. The texture (PNG, relative to the assets folder) is drawn multiplied by
// the tint; a material whose texture file is not there (yet) logs that once and draws its plain
// colour instead, so a surface can name its picture before the picture exists. A texture file
// that is there but cannot be decoded is an error naming the material file and "texture".
// "mapping": "world" lays the texture out by world position instead of the mesh's uv (seen from
// above, the side or the front, whichever the surface faces most), with "tiling" in repeats per
// unit: a stretched ground or road box then keeps its pattern at the same size everywhere.
// "emissionFromTexture": true scales the emission by the texture's colour, so only the bright
// parts of the picture glow (lit windows in a dark wall); without a texture it changes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Texture.h"

namespace zw {

class Material {
public:
    static constexpr const char* kAssetKind = "material";

    Material();
    std::string name;
    Color color = Color::white();
    Color emission = Color::black(); // added after lighting, so it shows in the dark
    bool emissionFromTexture = false; // the emission is scaled by the texture's colour
    std::shared_ptr<const Texture> texture; // null: the plain colour
    std::string texturePath;               // as written in the file, even when it was not found
    Color tint = Color::white();           // multiplies the texture
    Vec2 tiling{1, 1};                     // texture repeats per unit of uv
    TextureWrap wrap = TextureWrap::Repeat;
    bool worldMapping = false;             // uv from world position, tiling per unit
    float specular = 0;                    // strength of the sun's highlight; 0 (matt) costs least
    std::uint64_t id;                      // unique per material, for batching

    // What the surface is drawn with before lighting: the tint over a texture, else the colour.
    const Color& baseColor() const { return texture ? tint : color; }
    bool transparent() const { return baseColor().a < 0.999f; }

    // `assetsRoot` is the folder a texture path is relative to. Null and a one-line error
    // naming the file and the key when the text is not a material.
    static std::shared_ptr<Material> parse(const std::string& text, const std::string& file,
                                           const std::string& assetsRoot, std::string& error);
    // Reads PATH, or PATH.json when PATH has no extension.
    static std::shared_ptr<Material> load(const std::string& path, const std::string& assetsRoot, std::string& error);
};

} // namespace zw
