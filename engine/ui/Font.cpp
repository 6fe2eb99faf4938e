#include "engine/ui/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

// Static, so these copies never clash with another module's stb build or with libstb.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace zw {

namespace {
// A run of consecutive code points: {32, 95} covers 32 to 126.
struct CodeRange {
    int first, count;
};
// Latin, Latin-1, Cyrillic, general punctuation (dashes, quotes, ellipsis).
constexpr CodeRange kRanges[] = {{32, 95}, {160, 96}, {0x400, 96}, {0x2010, 24}};
} // namespace

const Glyph& FontAtlas::glyph(char32_t cp) const {
    auto it = glyphs_.find(cp);
    return it == glyphs_.end() ? missing_ : it->second;
}

std::shared_ptr<Font> Font::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open font file '" + path + "'";
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The empty check comes first so that stb never reads from an empty buffer; a negative offset
    // means the data holds no font at index 0.
    if (font->data_.empty() || stbtt_GetFontOffsetForIndex(font->data_.data(), 0) < 0 ||
        !stbtt_InitFont(&info, font->data_.data(), stbtt_GetFontOffsetForIndex(font->data_.data(), 0))) {
        error = "'" + path + "' is not a TrueType font";
        return nullptr;
    }
    return font;
}

namespace {
// A font of the UI, read once; null (and a line in the log saying what goes without it) if missing.
std::shared_ptr<Font> loadUiFont(const char* path, const char* without) {
    std::string error;
    std::shared_ptr<Font> f = Font::load(path, error);
    if (!f) log(std::string(without) + error);
    return f;
}
} // namespace

Font* Font::ui() {
    // The static remembers a failed load too, so a missing file is tried and logged only once.
    static const std::shared_ptr<Font> font = loadUiFont(ZEDWAY_FONT, "UI font missing, text will not be drawn: ");
    return font.get();
}

Font* Font::uiBold() {
    static const std::shared_ptr<Font> font =
        loadUiFont(ZEDWAY_FONT_BOLD, "bold UI font missing, the regular face stands in: ");
    // The result can still be null, when the regular face is missing as well.
    return font ? font.get() : ui();
}

const FontAtlas& Font::atlas(int pixelSize) {
    // Clamped before the lookup, so sizes 2 and 4 share one cache entry.
    pixelSize = std::clamp(pixelSize, 4, 160);
    auto found = atlases_.find(pixelSize);
    if (found != atlases_.end()) return *found->second;

    auto atlas = std::make_unique<FontAtlas>();
    atlas->pixelSize = pixelSize;
    const unsigned char* data = data_.data();
    stbtt_fontinfo info;
    // The font info points into data_ rather than copying it, so the bytes must stay in place
    // while the atlas is built.
    stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0));
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    atlas->ascent = asc * scale;
    atlas->descent = desc * scale;
    atlas->lineGap = gap * scale;

    constexpr int kRangeCount = static_cast<int>(std::size(kRanges));
    // One buffer per range, which stb fills through the pointers stored below; these vectors must
    // not be resized after that.
    std::vector<std::vector<stbtt_packedchar>> chars(kRangeCount);
    std::vector<stbtt_pack_range> ranges(kRangeCount);
    for (int i = 0; i < kRangeCount; ++i) {
        chars[i].resize(kRanges[i].count);
        ranges[i] = {};
        ranges[i].font_size = static_cast<float>(pixelSize);
        ranges[i].first_unicode_codepoint_in_range = kRanges[i].first;
        ranges[i].num_chars = kRanges[i].count;
        ranges[i].chardata_for_range = chars[i].data();
    }
    // Grow the atlas until every glyph fits.
    std::vector<unsigned char> alpha;
    int side = 128;
    for (;; side *= 2) {
        // Each try starts from a cleared bitmap and a new packing context, because a larger side
        // places the glyphs afresh. Sides go 128, 256, 512 and so on, with 4096 the largest tried.
        alpha.assign(static_cast<std::size_t>(side) * side, 0);
        stbtt_pack_context pc;
        // Stride 0 means tightly packed rows; the 1 is a pixel of padding that keeps neighbouring
        // glyphs from bleeding into each other when sampled.
        if (!stbtt_PackBegin(&pc, alpha.data(), side, side, 0, 1, nullptr)) break;
        const int ok = stbtt_PackFontRanges(&pc, data, 0, ranges.data(), kRangeCount);
        stbtt_PackEnd(&pc);
        if (ok || side >= 4096) break;
    }

    auto image = std::make_shared<Image2D>();
    image->width = image->height = side;
    image->rgba.resize(alpha.size() * 4);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        image->rgba[i * 4 + 0] = image->rgba[i * 4 + 1] = image->rgba[i * 4 + 2] = 255;
        image->rgba[i * 4 + 3] = alpha[i];
    }
    image->version = 1;
    atlas->image = image;

    for (int r = 0; r < kRangeCount; ++r) {
        for (int i = 0; i < kRanges[r].count; ++i) {
            float x = 0, y = 0;
            stbtt_aligned_quad q;
            // stb moves x on by the glyph's advance, and x starts at 0 for each glyph, so
            // afterwards it holds the advance itself. The final 0 keeps fractional offsets instead
            // of snapping to whole pixels.
            stbtt_GetPackedQuad(chars[r].data(), side, side, i, &x, &y, &q, 0);
            Glyph g;
            // stb's quads run y down from the baseline; ours run y up.
            g.x0 = q.x0;
            g.x1 = q.x1;
            // Negating also swaps top and bottom: stb's y0 = -12, y1 = 3 becomes y0 = -3, y1 = 12,
            // so y0 stays the lower edge.
            g.y0 = -q.y1;
            g.y1 = -q.y0;
            g.uvMin = {q.s0, q.t0};
            g.uvMax = {q.s1, q.t1};
            g.advance = x;
            atlas->glyphs_[static_cast<char32_t>(kRanges[r].first + i)] = g;
        }
    }
    // Has to follow the loop that fills the map; '?' is 63, inside the first range.
    atlas->missing_ = atlas->glyphs_[U'?'];
    // Taken before the move: the unique_ptr changes hands but the atlas stays where it is on the
    // heap, so the reference remains valid as the map grows.
    const FontAtlas& out = *atlas;
    atlases_.emplace(pixelSize, std::move(atlas));
    return out;
}

} // namespace zw
