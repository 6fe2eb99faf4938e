// TouchLayout: how the UI is laid out for a small screen played by finger (a phone).
//
// When it is on, every control the UI lays out is at least a fingertip across (kMinTargetCss
// page pixels, times the screen's pixel ratio) in both directions, grown about its pivot, and
// what a canvas lays out sits inside the screen's safe area: the screen less the insets of its
// rounded corners and cut-outs. A `TouchRect` beside a UiRect gives the object another place and
// size under the touch layout, so a screen whose grown controls would crowd each other can be
// arranged differently on a phone. Off (the default) nothing changes.
#pragma once

#include "engine/math/Vec2.h"
#include "engine/ui/Rect2D.h"

namespace zw {

struct SafeInsets {
    float left = 0, top = 0, right = 0, bottom = 0; // from each edge
};

class TouchLayout {
public:
    // The smallest side of a touch target, in page (CSS) pixels: the usual guidance for fingers.
    static constexpr float kMinTargetCss = 44;

    static bool on() { return on_; }
    // Pixels per page pixel (a browser's devicePixelRatio); not a finite number above 0 counts as 1.
    static float pixelRatio() { return ratio_; }
    // The safe-area insets in pixels (page pixels times the pixel ratio).
    static SafeInsets insets();
    // The smallest side a control gets, in pixels; 0 when the touch layout is off.
    static float minTargetPixels() { return on_ ? kMinTargetCss * ratio_ : 0; }
    // The part of a screen of `screen` pixels that controls keep to (the whole screen when off).
    static Rect2D safeArea(Vec2 screen);

    // Turns it on or off; insets in page pixels (negative ones count as 0).
    static void set(bool on, float pixelRatio = 1, SafeInsets pageInsets = {});
    // A page whose canvas changed its pixels per page pixel says so (the insets stay in page pixels).
    static void setPixelRatio(float pixelRatio);
    // Bumped by every set(): a layout made under other settings is out of date.
    static unsigned generation() { return generation_; }

private:
    static inline bool on_ = false;
    static inline float ratio_ = 1;
    static inline SafeInsets pageInsets_{};
    static inline unsigned generation_ = 0;
};

} // namespace zw
