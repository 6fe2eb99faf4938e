// UiRect: where a UI object sits inside its parent's rectangle.
//
// The anchors pick a sub-rectangle of the parent (0..1 of its width and height); equal anchors
// pin a point, different ones stretch with the parent. `size` is added to the anchor span (so
// with equal anchors it is simply the size); the pivot is the point of this rectangle (0..1)
// that sits at the anchor point plus `anchoredPosition`. All lengths are in canvas units, the
// 1280 × 720 reference the canvas scales to the screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Rect2D.h"

namespace zw {

class UiRect : public Component {
    ZW_COMPONENT(UiRect)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0}; // canvas units from the anchor point to the pivot
    Vec2 size{100, 100};         // canvas units, added to the anchor span
    // A rectangle larger than its parent less `fitMargin` on each side is drawn smaller, with
    // everything below it, uniformly about its pivot, until it fits: a dialog laid out for the
    // reference canvas still fits a canvas the UI scale made smaller.
    bool shrinkToFit = false;
    Vec2 fitMargin{0, 0};
    // Stretched anchors give it at least this size (grown about the pivot); with shrinkToFit, a
    // bar that stretches with the screen keeps its layout and shrinks as a whole below it.
    Vec2 minSize{0, 0};
    // Under the touch layout a rectangle right below the canvas is laid out inside the screen's
    // safe area; a backdrop says true to cover the whole screen, cut-outs included.
    bool fullBleed = false;

    void reflect(Reflect& r) override;

    // The rectangle these settings give inside `parent` (both in canvas units).
    static Rect2D compute(const Rect2D& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                          Vec2 anchoredPosition, Vec2 size);
    Rect2D computeIn(const Rect2D& parent) const {
        return compute(parent, anchorMin, anchorMax, pivot, anchoredPosition, size);
    }

    // Results of the last layout (the UI system lays out before routing pointers and before
    // drawing; UiSystem::layout does it on demand).
    const Rect2D& rect() const { return rect_; }             // canvas units
    const Rect2D& screenRect() const { return screenRect_; } // pixels, origin bottom-left
    float canvasScale() const { return scale_; }
    bool laidOut() const { return laidOut_; }

    // The pivot in pixels; moving it shifts anchoredPosition by the same distance in canvas units.
    Vec2 screenPosition() const { return screenRect_.min + Vec2::scale(screenRect_.size(), pivot); }
    void setScreenPosition(Vec2 pixels);

private:
    friend class UiSystem;
    Rect2D rect_{}, screenRect_{};
    float scale_ = 1;
    bool laidOut_ = false;
    // The local position the layout last wrote into the transform; a different one next time
    // means game code moved the object through its transform.
    Vec3 writtenLocal_{};
    const void* writtenParent_ = nullptr; // a re-parented object is re-placed, not moved
    bool wroteTransform_ = false;
    // The screen turn last worked out from the local rotation: most objects never turn, and
    // a needle turns once a frame, not once per layout.
    Quat turnFrom_{0, 0, 0, 1};
    float turnDegrees_ = 0;
    // The turn the layout last gave this object (its parent's turn, its pivot and its own
    // angle in; the combined turn out), kept while none of those move.
    struct TurnMemo {
        float key[6]{};
        float out[5]{};
        bool valid = false;
    };
    TurnMemo turnMemo_;
};

} // namespace zw
