// The five levels, one row each in the order of their numbers: what the game's code knows of a
// level besides its scene (which tools/levels.json describes). The map, the player panel, the
// race's unlocks and result screen and the loader read these rows instead of naming the levels.
//
// The level numbers are written once, in ZW_LEVEL_NUMBERS: the per-level fields of PlayerInfo
// and Player (LEVEL_n_AVAILABLE, RESULTS_RACEPROGRESS_LAST_LEVELn), of the map (PanelStory_n,
// Level_n_button, label_Level_n) and of the player panel (LevelStatus_n), and the rows below,
// are all made from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// F(n, more…) once per level, in order.
#define ZW_LEVEL_NUMBERS(F, ...) F(1, __VA_ARGS__) F(2, __VA_ARGS__) F(3, __VA_ARGS__) F(4, __VA_ARGS__) F(5, __VA_ARGS__)

#define ZW_COUNT_ONE(n, ...) +1
inline constexpr std::size_t kLevelCount = 0 ZW_LEVEL_NUMBERS(ZW_COUNT_ONE, ~);
#undef ZW_COUNT_ONE

// Level n's scene has build number n + 3 (assets/build.json: 4 to 8 for levels 1 to 5).
inline constexpr std::int32_t kFirstLevelScene = 4;

struct LevelInfo {
    std::int32_t number;  // RaceControl.LevelMultiplier and LevelToUnlock name a level by it
    std::int32_t scene;   // its build number, the value of PlayerInfo::ACTIVE_LEVEL_SCENENUMBER
    bool* available;      // PlayerInfo::LEVEL_n_AVAILABLE
    float* lastProgress;  // PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVELn; exactly 0: never raced
    // The last level is not finished: the player panel says "coming soon" and the garage's
    // RACING does not load it (the map still shows its story).
    bool comingSoon;
};

const std::array<LevelInfo, kLevelCount>& levelCatalogue();

// The row of level `number`, or of the level with build number `scene`; nullptr for none.
const LevelInfo* levelInfo(std::int32_t number);
const LevelInfo* levelOfScene(std::int32_t scene);
