// TextLabel: text in the UI font, regular or bold, laid out inside the object's UiRect. An
// outline and a drop shadow keep it readable over a busy or bright background.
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
    bool bold = false;
    Color outlineColor = Color::clear();
    float outlineWidth = 0;       // canvas units; 0 for none
    Color shadowColor = Color::clear();
    Vec2 shadowOffset{2, -2};     // canvas units, right and down by default

    TextLabel() { raycastTarget = false; } // labels on buttons must not swallow their clicks

    void reflect(Reflect& r) override;
    void draw(UiDraw& d) const override;

    // The layout in pixels for a rectangle and canvas scale; empty without a font.
    TextLayout layoutIn(const Rect2D& pixels, float scale) const;

private:
    // The last layout drawn: most labels show the same text in the same place frame after
    // frame, and breaking it into lines is the dear part of drawing them.
    struct Cached {
        std::string text;
        Rect2D rect{};
        std::uint64_t image = 0; // the atlas's image: a new atlas has new glyphs
        int pixelSize = 0;
        TextAlignment alignment = TextAlignment::UpperLeft;
        bool wrap = false;
        bool valid = false;
        TextLayout layout;
    };
    mutable Cached cached_;
    const TextLayout& layoutCached(const FontAtlas& atlas, const Rect2D& pixels) const;
};

// Draws laid-out glyphs of an atlas in one colour, moved by `offset` pixels.
void drawText(DrawList2D& out, const FontAtlas& atlas, const TextLayout& layout, const Color& color, Vec2 offset = {});
// The atlas for a font size in canvas units at a canvas scale; null without a font.
const FontAtlas* uiAtlas(float fontSize, float scale, bool bold = false);

} // namespace zw
