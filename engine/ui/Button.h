// Button: a control that reports clicks, to listeners added in code and to the calls wired in
// its scene file's "onClick" list. It may carry an icon, drawn over its image.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiCall.h"

namespace zw {

class Button : public Selectable {
    ZW_COMPONENT(Button)
public:
    std::vector<UiCall> onClick;
    Asset<Picture> icon;          // none: no icon
    Color iconColor = Color::white();
    float iconPadding = 12;       // canvas units between the rect and the icon, all round

    void reflect(Reflect& r) override;

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    // Runs the wired calls, then the code listeners (also what a pointer click does).
    void click();

    void onPointerClick(const Pointer&) override { click(); }
    // The icon, square and centred, fading when the button cannot be pressed and sinking a
    // little while it is held, as the button's pictures do.
    void drawControl(UiDraw& d) const override;

private:
    std::vector<std::function<void()>> listeners_;
};

} // namespace zw
