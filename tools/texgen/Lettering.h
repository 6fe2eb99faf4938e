// Bold stroke lettering for liveries: each glyph is a few strokes on a grid one unit tall, so
// names and race numbers come out the same on every run without a font file.
#pragma once

#include <string_view>

#include "tools/texgen/Raster.h"

namespace zw::tex {

struct Lettering {
    Shape shape;  // the strokes, in pixels
    Box bounds;   // where they can be, strokes' width included
};

// `text` (A-Z, 0-9, '-' and space; anything else is left as a gap) with its cap height `height`
// pixels, centred on `centre`, leaning forward by `slant` (x per unit of height).
Lettering lettering(std::string_view text, Vec2 centre, float height, float slant = 0.0f);
// How wide `text` is at cap height 1, strokes included, before any slant.
float letteringWidth(std::string_view text);

} // namespace zw::tex
