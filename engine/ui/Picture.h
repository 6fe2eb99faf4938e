// Picture: an image file (PNG, JPEG, ...) used by UI images; the "image" asset kind.
#pragma once

#include <memory>
#include <string>

#include "engine/core/DrawList2D.h"
#include "engine/ui/NineSlice.h"

namespace zw {

struct Picture {
    static constexpr const char* kAssetKind = "image";
    std::shared_ptr<const Image2D> image;
    // The edges that keep their size when the picture is stretched, from a file beside it with
    // the same name ending in ".json": { "insets": { "left": 22, "right": 22, "top": 22, "bottom": 22 } }
    // (picture pixels). None when there is no such file.
    SliceInsets insets;

    // Decodes a file into RGBA8 and reads its insets file if there is one; null and `error` on
    // failure, a bad insets file included.
    static std::shared_ptr<const Picture> load(const std::string& path, std::string& error);
    // Reads insets from the text of an insets file for a picture of `width` × `height`; false and
    // `error` when it is not valid JSON, a value is missing or negative, or they overlap.
    static bool parseInsets(const std::string& text, int width, int height, SliceInsets& out, std::string& error);
};

} // namespace zw
