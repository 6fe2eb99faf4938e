#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include <stb_image.h>

namespace zw {

Texture::Texture() {
    static std::atomic<std::uint64_t> next{1};
    id = next++;
}

std::vector<std::pair<int, int>> mipChainSizes(int width, int height) {
    std::vector<std::pair<int, int>> out;
    if (width <= 0 || height <= 0) return out;
    out.emplace_back(width, height);
    while (width > 1 || height > 1) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        out.emplace_back(width, height);
    }
    return out;
}

namespace {

// One level down: each target pixel averages the source pixels that fall on it. With an odd
// source side the last target pixel also takes the leftover row or column (a 3-wide row gives
// one pixel of all three), so thin bright lines do not vanish at a distance.
MipLevel halve(const MipLevel& src) {
    MipLevel dst;
    dst.width = std::max(1, src.width / 2);
    dst.height = std::max(1, src.height / 2);
    dst.rgba.resize(static_cast<std::size_t>(dst.width) * static_cast<std::size_t>(dst.height) * 4);
    auto span = [](int i, int dstSize, int srcSize, int& lo, int& hi) {
        lo = srcSize == 1 ? 0 : i * 2;
        hi = (i == dstSize - 1) ? srcSize : std::min(srcSize, lo + 2);
    };
    for (int y = 0; y < dst.height; ++y) {
        int y0, y1;
        span(y, dst.height, src.height, y0, y1);
        for (int x = 0; x < dst.width; ++x) {
            int x0, x1;
            span(x, dst.width, src.width, x0, x1);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = &src.rgba[(static_cast<std::size_t>(sy) * src.width + sx) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            std::uint8_t* d = &dst.rgba[(static_cast<std::size_t>(y) * dst.width + x) * 4];
            for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return dst;
}

} // namespace

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return nullptr;
    MipLevel base;
    base.width = width;
    base.height = height;
    base.rgba = std::move(rgba);
    t->levels.push_back(std::move(base));
    while (t->levels.back().width > 1 || t->levels.back().height > 1) t->levels.push_back(halve(t->levels.back()));
    return t;
}

std::shared_ptr<Image2D> loadImageFile(const std::string& path, std::string& error) {
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load(path.c_str(), &w, &h, &n, 4);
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

namespace {
std::mutex& textureCacheMutex() {
    static std::mutex m;
    return m;
}
std::atomic<std::uint64_t> decodedCount{0};
} // namespace

std::shared_ptr<const Texture> loadTextureFile(const std::string& fullPath, const std::string& path, std::string& error) {
    // Weak entries: a texture nothing uses any more is freed, and decoded again if named again.
    static std::unordered_map<std::string, std::weak_ptr<const Texture>> cache;
    {
        std::lock_guard lock(textureCacheMutex());
        if (auto it = cache.find(fullPath); it != cache.end())
            if (auto held = it->second.lock()) return held;
    }
    // Decoded outside the lock, so background loads of other pictures go on meanwhile; two
    // loads of one picture at once both decode, and the first kept wins.
    auto img = loadImageFile(fullPath, error);
    if (!img) return nullptr;
    auto tex = Texture::fromPixels(img->width, img->height, std::move(img->rgba));
    if (!tex) {
        error = fullPath + ": an empty picture";
        return nullptr;
    }
    tex->path = path;
    ++decodedCount;
    std::lock_guard lock(textureCacheMutex());
    std::weak_ptr<const Texture>& slot = cache[fullPath];
    if (auto held = slot.lock()) return held;
    std::shared_ptr<const Texture> made = std::move(tex);
    slot = made;
    return made;
}

std::uint64_t texturesDecoded() { return decodedCount.load(); }

} // namespace zw
