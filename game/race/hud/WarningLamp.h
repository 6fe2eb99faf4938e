// The rule both dashboard lamps follow, on a ratio r of what is left: blinking while
// 0 < r < 0.15, steadily on at exactly 0, off otherwise (plenty left, below 0, or 0/0).
#pragma once

#include <limits>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace hud {

// left / full; undefined (NaN, which no band takes) when both are 0, without dividing by 0.
inline float ratio(float left, float full) {
    if (full != 0) return left / full;
    if (left == 0) return std::numeric_limits<float>::quiet_NaN();
    return left > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

inline void updateWarningLamp(float r, float dt, float blinkingRate, float& blinkTime,
                              const zw::Ref<zw::SceneObject>& lamp) {
    if (r > 0 && r < 0.15f) {
        blinkTime += dt;
        if (blinkTime > 1.0f / blinkingRate) {
            blinkTime = 0;
            if (lamp) lamp->setActive(!lamp->activeSelf());
        }
        return;
    }
    // The blink clock keeps its count when r leaves the band.
    if (lamp) lamp->setActive(r == 0);
}

} // namespace hud
