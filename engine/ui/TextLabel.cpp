#include "engine/ui/TextLabel.h"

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

void drawText(DrawList2D& out, const FontAtlas& atlas, const TextLayout& layout, const Color& color, Vec2 offset) {
    for (const LaidGlyph& g : layout.glyphs)
        addQuad(out, Rect2D{g.rect.min + offset, g.rect.max + offset}, color, atlas.image, g.uvMin, g.uvMax);
}

void TextLabel::draw(UiDraw& d) const {
    if (text.empty()) return;
    const FontAtlas* atlas = uiAtlas(static_cast<float>(fontSize), d.scale, bold);
    if (!atlas) return;
    const TextLayout layout = layoutText(*atlas, text, d.rect, alignment, wrap);
    // Shadow and outline fade with the text.
    auto effect = [&](Color c) { return (c * d.tint).withAlpha(c.a * color.a * d.tint.a); };
    if (shadowColor.a > 0) drawText(d.out, *atlas, layout, effect(shadowColor), shadowOffset * d.scale);
    if (outlineColor.a > 0 && outlineWidth > 0) {
        // Eight copies around the text; their union is the outline.
        const float w = outlineWidth * d.scale, k = w * 0.7071f;
        for (Vec2 o : {Vec2{w, 0}, Vec2{-w, 0}, Vec2{0, w}, Vec2{0, -w}, Vec2{k, k}, Vec2{k, -k}, Vec2{-k, k}, Vec2{-k, -k}})
            drawText(d.out, *atlas, layout, effect(outlineColor), o);
    }
    drawText(d.out, *atlas, layout, color * d.tint);
}

} // namespace zw
