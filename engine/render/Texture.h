// Texture: a surface picture with its whole mipmap chain worked out on the CPU, so every backend
// (and the headless one) sees the same levels and the GL side only uploads them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DrawList2D.h"

namespace zw {

enum class TextureWrap : std::int32_t {
    Repeat = 0, // tiles, for ground, walls and anything with "tiling" above 1
    Clamp = 1,  // stretches the edge pixels, for decals and liveries that must not bleed
};

struct MipLevel {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

class Texture {
public:
    Texture();
    std::string path;                  // as named in the material, relative to the assets folder
    std::vector<MipLevel> levels;      // level 0 is the picture, each next halves, the last is 1 × 1
    std::uint64_t id;                  // unique per texture, for GPU caches

    int width() const { return levels.empty() ? 0 : levels[0].width; }
    int height() const { return levels.empty() ? 0 : levels[0].height; }

    // Builds the chain from RGBA8 rows. Each level halves both sides (rounding down, never
    // below 1) and averages the 2 × 2 block it covers; an odd last row or column folds into
    // its neighbour so no pixel is dropped.
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> rgba);

    // The decoded cache: a picture's whole chain as raw rows, stored under the hash of the image
    // file's bytes, so a run that meets the same file again skips the PNG decode and the halving.
    // Keyed by content, an edited picture simply misses; a damaged entry is decoded afresh.
    static std::uint64_t sourceHash(std::string_view bytes);
    static std::string binaryCachePath(const std::string& dir, std::uint64_t hash);
    std::string toBinary(std::uint64_t hash) const;
    // Null with `error` set when the bytes are not a whole chain (wrong magic, sizes that do not
    // halve, a length that does not match); `hash` receives the hash it was made from.
    static std::shared_ptr<Texture> parseBinary(std::string_view bytes, const std::string& file, std::string& error,
                                                std::uint64_t* hash = nullptr);
    // The folder loadTextureFile looks in first; empty (the default) decodes every time.
    static void setBinaryCache(const std::string& dir);
    static std::string binaryCache();
    // Decodes an image file's bytes (PNG or anything stb_image reads) into a texture with its chain.
    static std::shared_ptr<Texture> decode(std::string_view fileBytes, const std::string& file, std::string& error);
};

// The sizes of a full mipmap chain for a picture of that size, level 0 first.
std::vector<std::pair<int, int>> mipChainSizes(int width, int height);

// Decodes a PNG (or any image stb_image reads) into RGBA8 rows from the top.
std::shared_ptr<Image2D> loadImageFile(const std::string& path, std::string& error);

// The texture of an image file with its mipmap chain, decoded once while anything holds it: the
// materials that name one picture share one Texture (and so one GPU upload). `path` is what
// the texture records as its name.
std::shared_ptr<const Texture> loadTextureFile(const std::string& fullPath, const std::string& path, std::string& error);
// Pictures decoded by loadTextureFile so far in this process (each once while it was held); a
// chain read from the decoded cache is not a decode.
std::uint64_t texturesDecoded();

} // namespace zw
