// TouchRect: where its object's UiRect goes under the touch layout (TouchLayout.h). When the
// object first comes on with the touch layout on, these values replace the UiRect's own; with
// it off the component does nothing. `shown` false keeps the object off under the touch layout
// (a keyboard hint on a phone). `place` false leaves the UiRect as it is: a template's
// TouchRect, until an instance of it gives a place of its own.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace zw {

class TouchRect : public Component {
    ZW_COMPONENT(TouchRect)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 size{100, 100};
    bool shown = true;
    bool place = true;

    void reflect(Reflect& r) override;
    void onEnable() override;

private:
    // Once per object: game code may move it afterwards, and a later enable keeps that.
    bool applied_ = false;
};

} // namespace zw
