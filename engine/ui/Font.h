// Font: a TrueType face rasterised by stb_truetype into one glyph atlas per pixel size.
// Atlases hold Latin-1, Cyrillic and common punctuation; other characters draw as '?'.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/DrawList2D.h"

namespace zw {

// One glyph of an atlas. Offsets are from the pen on the baseline, in pixels, y up.
struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Vec2 uvMin, uvMax; // v = 0 at the atlas's top row
    float advance = 0;
};

class FontAtlas {
public:
    int pixelSize = 0;
    float ascent = 0, descent = 0, lineGap = 0; // pixels; descent is negative
    std::shared_ptr<Image2D> image;             // white, coverage in alpha

    float lineHeight() const { return ascent - descent + lineGap; }
    // The glyph for a code point, or the '?' glyph when the atlas lacks it.
    const Glyph& glyph(char32_t cp) const;
    float advance(char32_t cp) const { return glyph(cp).advance; }

private:
    friend class Font;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Glyph missing_;
};

class Font {
public:
    // Reads a .ttf file; null and `error` on failure.
    static std::shared_ptr<Font> load(const std::string& path, std::string& error);
    // The UI font (DejaVu Sans, found at configure time), loaded once; null if it is missing.
    static Font* ui();
    // Its bold face (DejaVu Sans Bold), for titles and buttons; the regular face if it is missing.
    static Font* uiBold();

    // The atlas for a pixel size (clamped to 4..160), built on first use.
    const FontAtlas& atlas(int pixelSize);

private:
    std::vector<unsigned char> data_;
    std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

} // namespace zw
