/*
 * Builds the level table once, on first use, and answers lookups by scanning its few rows.
 */
#include "game/profile/LevelCatalogue.h"

#include "game/profile/PlayerInfo.h"

const std::array<LevelInfo, kLevelCount>& levelCatalogue() {
// Level 3 gets scene 4 + 3 - 1 = 6; only level 5, equal to kLevelCount, is comingSoon.
#define ZW_LEVEL_ROW(n, ...)                                                                      \
    LevelInfo{n, kFirstLevelScene + n - 1, &PlayerInfo::LEVEL_##n##_AVAILABLE,                    \
              &PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL##n, static_cast<std::size_t>(n) == kLevelCount},
    static const std::array<LevelInfo, kLevelCount> levels = {{ZW_LEVEL_NUMBERS(ZW_LEVEL_ROW, ~)}};
#undef ZW_LEVEL_ROW
    // Always the same array: MapControl::controlsOf turns a row's address into an index.
    return levels;
}

const LevelInfo* levelInfo(std::int32_t number) {
    for (const LevelInfo& level : levelCatalogue())
        if (level.number == number) return &level;
    return nullptr;
}

const LevelInfo* levelOfScene(std::int32_t scene) {
    for (const LevelInfo& level : levelCatalogue())
        if (level.scene == scene) return &level;
    return nullptr;
}
