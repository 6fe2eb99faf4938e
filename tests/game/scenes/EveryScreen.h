// The layout tests' cases: the screens the game is played on (a phone's 19.5:9 among them) at
// every UI scale the options offer, each with that scale applied and a trace naming the case,
// the default scale put back after the last; and whether two screen rectangles share pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/ui/Rect2D.h"
#include "game/profile/GameSettings.h"

namespace zwtest {

inline constexpr std::int32_t kEveryUiScale[] = {90, 100, 110, 120, 130};
inline constexpr int kEveryScreen[][2] = {{1280, 720}, {1920, 1080}, {1024, 768}, {2340, 1080}};

// Calls fn(width, height, uiScale) for every screen at every UI scale.
template <class Fn>
void atEveryScreenAndUiScale(Fn&& fn) {
    for (std::int32_t uiScale : kEveryUiScale)
        for (const auto& [w, h] : kEveryScreen) {
            GameSettings::uiScale = uiScale;
            GameSettings::applyUiScale();
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(uiScale) + " %");
            fn(w, h, uiScale);
        }
    GameSettings::uiScale = GameSettings::kUiScaleDefault;
    GameSettings::applyUiScale();
}

inline bool overlap(const zw::Rect2D& a, const zw::Rect2D& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

} // namespace zwtest
