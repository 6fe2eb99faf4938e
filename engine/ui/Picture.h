// Picture: an image file (PNG, JPEG, ...) used by UI images; the "image" asset kind.
#pragma once

#include <memory>
#include <string>

#include "engine/core/DrawList2D.h"

namespace zw {

struct Picture {
    static constexpr const char* kAssetKind = "image";
    std::shared_ptr<const Image2D> image;

    // Decodes a file into RGBA8; null and `error` on failure.
    static std::shared_ptr<const Picture> load(const std::string& path, std::string& error);
};

} // namespace zw
