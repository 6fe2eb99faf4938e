// TextLabel: text in the UI font, laid out inside the object's UiRect.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace zw {

class TextLabel : public Graphic {
    ZW_COMPONENT(TextLabel)
public:
    std::string text;
    std::int32_t fontSize = 14; // canvas units (pixels at the reference resolution)
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true; // break lines between words to fit the width

    TextLabel() { raycastTarget = false; } // labels on buttons must not swallow their clicks

    void reflect(Reflect& r) override;
    void draw(UiDraw& d) const override;

    // The layout in pixels for a rectangle and canvas scale; empty without a font.
    TextLayout layoutIn(const Rect2D& pixels, float scale) const;
};

// Draws laid-out glyphs of an atlas in one colour.
void drawText(DrawList2D& out, const FontAtlas& atlas, const TextLayout& layout, const Color& color);
// The atlas for a font size in canvas units at a canvas scale; null without a font.
const FontAtlas* uiAtlas(float fontSize, float scale);

} // namespace zw
