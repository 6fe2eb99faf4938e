// Graphic: the base of everything the UI draws for an object (images, text labels). A graphic
// with `raycastTarget` on is what a pointer can land on.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DrawList2D.h"
#include "engine/math/Color.h"
#include "engine/ui/Rect2D.h"

namespace zw {

struct Picture;

// What a UI component draws into, for one object.
struct UiDraw {
    DrawList2D& out;
    Rect2D rect;             // the object's rectangle in pixels
    float scale = 1;         // pixels per canvas unit
    Color tint = Color::white(); // a control's state tint for the graphics of its object
    std::vector<Quad2D>& onTop; // drawn after every canvas (open drop-down lists)
    float now = 0;           // real seconds, for blinking carets
    const Picture* statePicture = nullptr; // a control's picture for its state, shown instead of its image's own
};

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Alpha of the colour, for fades.
    void setAlpha(float a) { color.a = a; }

    virtual void draw(UiDraw& d) const = 0;

protected:
    void reflectGraphic(Reflect& r) {
        r.field("color", color);
        r.field("raycastTarget", raycastTarget);
    }
};

// Adds a quad unless it would be invisible.
void addQuad(DrawList2D& out, const Rect2D& r, const Color& c, std::shared_ptr<const Image2D> image = nullptr,
             Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});

} // namespace zw
