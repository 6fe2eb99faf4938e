// Slider: a value between minValue and maxValue, shown as a filled bar with a handle and set by
// pressing or dragging along it. The object's own Image, if any, is the track behind the fill.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"

namespace zw {

class Slider : public Selectable {
    ZW_COMPONENT(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Color fillColor{0.3f, 0.6f, 1.0f, 1};
    Asset<Picture> fillPicture; // drawn over the filled part (nine-slice if it has insets), tinted by fillColor
    Color handleColor{1, 1, 1, 1};
    bool showHandle = true;

    void reflect(Reflect& r) override;

    float value() const { return value_; }
    // Clamped to [minValue, maxValue] (rounded with wholeNumbers); listeners hear real changes.
    void setValue(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void addListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

    void onPointerDown(const Pointer& p) override { setFromPointer(p); }
    void onPointerDrag(const Pointer& p) override { setFromPointer(p); }
    void drawControl(UiDraw& d) const override;

private:
    void setFromPointer(const Pointer& p);
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

} // namespace zw
