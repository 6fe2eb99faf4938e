/*
 * Turns a label into coloured glyph quads for the frame. draw() picks the atlas for the canvas
 * scale, fetches the layout from a one-entry cache and passes it to drawText once per layer.
 * Colours and offsets are applied to finished glyphs, so changing them needs no new layout.
 */
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace zw {

void TextLabel::reflect(Reflect& r) {
    reflectGraphic(r);
    r.field("text", text);
    r.field("fontSize", fontSize);
    r.field("alignment", alignment);
    r.field("wrap", wrap);
    r.field("bold", bold);
    r.field("outlineColor", outlineColor);
    r.field("outlineWidth", outlineWidth);
    r.field("shadowColor", shadowColor);
    r.field("shadowOffset", shadowOffset);
}

// The size is rounded to whole pixels: 14 units at scale 1.25 is 17.5 and asks for the 18-pixel
// atlas. A null result also covers sizes of zero or less, so callers must check it.
const FontAtlas* uiAtlas(float fontSize, float scale, bool bold) {
    Font* font = bold ? Font::uiBold() : Font::ui();
    if (!font || fontSize <= 0) return nullptr;
    return &font->atlas(static_cast<int>(std::lround(fontSize * scale)));
}

TextLayout TextLabel::layoutIn(const Rect2D& pixels, float scale) const {
    const FontAtlas* atlas = uiAtlas(static_cast<float>(fontSize), scale, bold);
    if (!atlas) return {};
    return layoutText(*atlas, text, pixels, alignment, wrap);
}

// Compares every input it passes to layoutText, with the atlas represented by its image id and
// pixel size. A new input to the layout must join this key, or labels will keep showing a stale
// one. The returned reference points into the cache and changes with the next miss.
const TextLayout& TextLabel::layoutCached(const FontAtlas& atlas, const Rect2D& pixels) const {
    Cached& c = cached_;
    const std::uint64_t image = atlas.image ? atlas.image->id : 0;
    const bool same = c.valid && c.text == text && c.rect.min.x == pixels.min.x && c.rect.min.y == pixels.min.y &&
                      c.rect.max.x == pixels.max.x && c.rect.max.y == pixels.max.y && c.image == image &&
                      c.pixelSize == atlas.pixelSize && c.alignment == alignment && c.wrap == wrap;
    if (!same) {
        c.layout = layoutText(atlas, text, pixels, alignment, wrap);
        c.text = text;
        c.rect = pixels;
        c.image = image;
        c.pixelSize = atlas.pixelSize;
        c.alignment = alignment;
        c.wrap = wrap;
        c.valid = true;
    }
    return c.layout;
}

void drawText(DrawList2D& out, const FontAtlas& atlas, const TextLayout& layout, const Color& color, Vec2 offset) {
    // What addQuad does for each glyph, with the colour's checks done once per text: outlined
    // labels draw every glyph nine times.
    if (color.a <= 0) return;
    auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    const Color c{unit(color.r), unit(color.g), unit(color.b), unit(color.a)};
    for (const LaidGlyph& g : layout.glyphs) {
        const Rect2D r{g.rect.min + offset, g.rect.max + offset};
        // Empty rectangles add no quad.
        if (r.width() <= 0 || r.height() <= 0) continue;
        Quad2D& q = out.quads.emplace_back();
        q.min = r.min;
        q.max = r.max;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.color = c;
        q.image = atlas.image;
    }
}

void TextLabel::draw(UiDraw& d) const {
    if (text.empty()) return;
    const FontAtlas* atlas = uiAtlas(static_cast<float>(fontSize), d.scale, bold);
    if (!atlas) return;
    const TextLayout& layout = layoutCached(*atlas, d.rect);
    // Shadow and outline fade with the text.
    auto effect = [&](Color c) { return (c * d.tint).withAlpha(c.a * color.a * d.tint.a); };
    // Layers are appended from back to front: shadow, outline, then the text itself. A shadow
    // alpha of 0.5 under a text alpha of 0.5 and a tint alpha of 1 gives 0.25.
    if (shadowColor.a > 0) drawText(d.out, *atlas, layout, effect(shadowColor), shadowOffset * d.scale);
    if (outlineColor.a > 0 && outlineWidth > 0) {
        // Eight copies around the text; their union is the outline.
        const float w = outlineWidth * d.scale, k = w * 0.7071f;
        // The diagonals use w times 0.7071 on each axis to stay as far out as the straight copies:
        // for w = 2, (1.414, 1.414) is 2 pixels long.
        for (Vec2 o : {Vec2{w, 0}, Vec2{-w, 0}, Vec2{0, w}, Vec2{0, -w}, Vec2{k, k}, Vec2{k, -k}, Vec2{-k, k}, Vec2{-k, -k}})
            drawText(d.out, *atlas, layout, effect(outlineColor), o);
    }
    drawText(d.out, *atlas, layout, color * d.tint);
}

} // namespace zw
