/*
 * Turns image files into textures with a full mipmap chain, and shares one texture among callers
 * while somebody holds it. loadTextureFile looks in the table of live textures, then for a stored
 * chain named by the hash of the file's bytes, and decodes the picture when both miss. Loads may
 * run on several threads: one mutex guards the table, another the cache folder's name, and neither
 * is held while reading or decoding.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>

#include <stb_image.h>

namespace zw {

// Atomic because textures are also made on background threads; counting starts at 1, so 0 is free
// to mean no texture.
Texture::Texture() {
    static std::atomic<std::uint64_t> next{1};
    id = next++;
}

// Must give the same sizes as repeated halve calls, since parseBinary cuts a stored chain by this
// list. A 5 × 3 picture gives 5 × 3, 2 × 1, 1 × 1; a side that reaches 1 stays there while the
// other shrinks.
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
    // The source range [lo, hi) one target pixel covers. A side of 5 shrinks to 2: pixel 0 takes 0
    // and 1, pixel 1 takes 2, 3 and 4.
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
            // Adding n / 2 first rounds to the nearest value instead of down: a sum of 10 over 4
            // pixels gives 3, not 2. Without it each level would come out slightly darker than the
            // one before.
            for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return dst;
}

} // namespace

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    // Checked before the pixels are moved in, because halve indexes its source without bounds
    // checks.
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
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count
    // and is not used.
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

// ---- the decoded cache ------------------------------------------------------------------------

namespace {

// Compared byte for byte by parseBinary. A change of the layout needs a different value here, or
// entries already on disk would be read by the new rules.
constexpr char kMagic[8] = {'Z', 'W', 'T', 'E', 'X', '0', '1', '\0'};
constexpr int kMaxSide = 16384; // far above any picture we draw; guards the size arithmetic

// Copied to and from the file as raw memory, so the field order is the file format and the numbers
// are in the machine's byte order.
struct BinaryHeader {
    char magic[8];
    std::uint64_t sourceHash;
    std::uint32_t width, height, levelCount, reserved;
};
// Two 8-byte and four 4-byte fields fill 32 bytes exactly, which rules out padding.
static_assert(sizeof(BinaryHeader) == 32);

std::mutex& binaryCacheMutex() {
    static std::mutex m;
    return m;
}
// Hold binaryCacheMutex while using the returned reference.
std::string& binaryCacheDir() {
    static std::string dir;
    return dir;
}

// An empty file succeeds with an empty string. After a failed read `out` may hold the part that
// came in.
bool readWholeFile(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    char buf[1 << 16];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    // fread returns 0 at the end and on an error alike; this tells them apart.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

} // namespace

std::uint64_t Texture::sourceHash(std::string_view bytes) {
    // Eight bytes a step (a byte-wise hash over a 500 kB picture costs as much as reading its
    // cached chain); the length goes in too, so a file cut at a word edge hashes differently.
    std::uint64_t h = 0xcbf29ce484222325ull ^ (bytes.size() * 0x9e3779b97f4a7c15ull);
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        // Multiplying carries bits upwards only, so the high half is folded back down for the next
        // step.
        h ^= h >> 29;
    }
    // The tail that fills no whole word: 20 bytes are two words and four single steps.
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ull;
    h ^= h >> 32;
    return h;
}

std::string Texture::binaryCachePath(const std::string& dir, std::uint64_t hash) {
    char name[32];
    std::snprintf(name, sizeof name, "/%016llx.zwt", static_cast<unsigned long long>(hash));
    return dir + name;
}

// Header first, then the levels from the largest down with nothing between them, since their sizes
// follow from the header. A 2 × 2 picture takes 32 + 16 + 4 = 52 bytes.
std::string Texture::toBinary(std::uint64_t hash) const {
    BinaryHeader head{};
    std::memcpy(head.magic, kMagic, sizeof kMagic);
    head.sourceHash = hash;
    head.width = static_cast<std::uint32_t>(width());
    head.height = static_cast<std::uint32_t>(height());
    head.levelCount = static_cast<std::uint32_t>(levels.size());
    std::size_t total = sizeof head;
    for (const MipLevel& l : levels) total += l.rgba.size();
    std::string out;
    out.reserve(total);
    out.append(reinterpret_cast<const char*>(&head), sizeof head);
    for (const MipLevel& l : levels) out.append(reinterpret_cast<const char*>(l.rgba.data()), l.rgba.size());
    return out;
}

std::shared_ptr<Texture> Texture::parseBinary(std::string_view bytes, const std::string& file, std::string& error,
                                              std::uint64_t* hash) {
    BinaryHeader head{};
    // The length is tested first, or the comparison could read past the end of a short file.
    if (bytes.size() < sizeof head || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = file + ": not a decoded texture file";
        return nullptr;
    }
    // Copied out rather than cast in place, as the bytes of a string_view need not be aligned for
    // the header's integers.
    std::memcpy(&head, bytes.data(), sizeof head);
    if (head.width == 0 || head.height == 0 || head.width > kMaxSide || head.height > kMaxSide) {
        error = file + ": a decoded texture file with a bad size";
        return nullptr;
    }
    const auto sizes = mipChainSizes(static_cast<int>(head.width), static_cast<int>(head.height));
    std::uint64_t need = sizeof head;
    for (const auto& [w, h] : sizes) need += std::uint64_t(w) * std::uint64_t(h) * 4;
    // An exact match of level count and length is what lets the loop below copy without further
    // bounds checks.
    if (head.levelCount != sizes.size() || bytes.size() != need) {
        error = file + ": a decoded texture file of the wrong length for its size";
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->levels.resize(sizes.size());
    const char* at = bytes.data() + sizeof head;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        MipLevel& l = t->levels[i];
        l.width = sizes[i].first;
        l.height = sizes[i].second;
        l.rgba.resize(static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height) * 4);
        std::memcpy(l.rgba.data(), at, l.rgba.size());
        at += l.rgba.size();
    }
    // Written on success only; the caller compares it with the hash it expected.
    if (hash) *hash = head.sourceHash;
    return t;
}

void Texture::setBinaryCache(const std::string& dir) {
    std::lock_guard lock(binaryCacheMutex());
    binaryCacheDir() = dir;
}

// Returns a copy, so the caller can go on using it after the lock is gone.
std::string Texture::binaryCache() {
    std::lock_guard lock(binaryCacheMutex());
    return binaryCacheDir();
}

std::shared_ptr<Texture> Texture::decode(std::string_view fileBytes, const std::string& file, std::string& error) {
    // stb_image takes the length as an int, so a longer buffer would be cut or turn negative in
    // the cast.
    if (fileBytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = file + ": cannot read image (too large)";
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(fileBytes.data()),
                                        static_cast<int>(fileBytes.size()), &w, &h, &n, 4);
    if (!px) {
        const char* why = stbi_failure_reason();
        error = file + ": cannot read image (" + (why ? why : "unknown reason") + ")";
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(px);
    auto tex = fromPixels(w, h, std::move(rgba));
    if (!tex) error = file + ": an empty picture";
    return tex;
}

std::shared_ptr<const Texture> loadTextureFile(const std::string& fullPath, const std::string& path, std::string& error) {
    // Weak entries: a texture nothing uses any more is freed, and decoded again if named again.
    static std::unordered_map<std::string, std::weak_ptr<const Texture>> cache;
    {
        // Keyed by the full path as written, so two spellings of one file get separate textures.
        std::lock_guard lock(textureCacheMutex());
        if (auto it = cache.find(fullPath); it != cache.end())
            if (auto held = it->second.lock()) return held;
    }
    // Decoded outside the lock, so background loads of other pictures go on meanwhile; two
    // loads of one picture at once both decode, and the first kept wins.
    std::string bytes;
    if (!readWholeFile(fullPath, bytes)) {
        error = fullPath + ": cannot read image (cannot open file)";
        return nullptr;
    }
    std::shared_ptr<Texture> tex;
    // The cache is only read here: a miss decodes the picture and stores no chain for the next
    // run.
    if (const std::string dir = Texture::binaryCache(); !dir.empty()) {
        const std::uint64_t hash = Texture::sourceHash(bytes);
        std::string stored, ignored;
        std::uint64_t madeFrom = 0;
        if (readWholeFile(Texture::binaryCachePath(dir, hash), stored))
            if (auto t = Texture::parseBinary(stored, fullPath, ignored, &madeFrom); t && madeFrom == hash) tex = std::move(t);
        // Missing or damaged: the picture says the same, only slower.
    }
    if (!tex) {
        tex = Texture::decode(bytes, fullPath, error);
        if (!tex) return nullptr;
        // Counts the decode even when another thread's copy is the one returned below.
        ++decodedCount;
    }
    // Set before the texture enters the table, while no other thread can see it.
    tex->path = path;
    std::lock_guard lock(textureCacheMutex());
    std::weak_ptr<const Texture>& slot = cache[fullPath];
    // Looked up again because another thread may have stored this picture since the first look.
    // Returning that one keeps its users on a single id, and this copy is dropped.
    if (auto held = slot.lock()) return held;
    std::shared_ptr<const Texture> made = std::move(tex);
    slot = made;
    return made;
}

std::uint64_t texturesDecoded() { return decodedCount.load(); }

} // namespace zw
