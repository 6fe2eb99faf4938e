#include "engine/ui/TextLabel.h"

#include <cmath>

namespace zw {

void TextLabel::reflect(Reflect& r) {
    reflectGraphic(r);
    r.field("text", text);
    r.field("fontSize", fontSize);
    r.field("alignment", alignment);
    r.field("wrap", wrap);
}

const FontAtlas* uiAtlas(float fontSize, float scale) {
    Font* font = Font::ui();
    if (!font || fontSize <= 0) return nullptr;
    return &font->atlas(static_cast<int>(std::lround(fontSize * scale)));
}

TextLayout TextLabel::layoutIn(const Rect2D& pixels, float scale) const {
    const FontAtlas* atlas = uiAtlas(static_cast<float>(fontSize), scale);
    if (!atlas) return {};
    return layoutText(*atlas, text, pixels, alignment, wrap);
}

void drawText(DrawList2D& out, const FontAtlas& atlas, const TextLayout& layout, const Color& color) {
    for (const LaidGlyph& g : layout.glyphs) addQuad(out, g.rect, color, atlas.image, g.uvMin, g.uvMax);
}

void TextLabel::draw(UiDraw& d) const {
    if (text.empty()) return;
    const FontAtlas* atlas = uiAtlas(static_cast<float>(fontSize), d.scale);
    if (!atlas) return;
    drawText(d.out, *atlas, layoutText(*atlas, text, d.rect, alignment, wrap), color * d.tint);
}

} // namespace zw
