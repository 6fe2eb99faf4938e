#include "engine/ui/Picture.h"

#include <cstring>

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
    stbi_image_free(pixels);
    auto pic = std::make_shared<Picture>();
    pic->image = std::move(img);
    return pic;
}

} // namespace zw
