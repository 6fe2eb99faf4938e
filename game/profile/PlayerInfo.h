// The player's progress for the whole process: money, unlocked levels and cars, the chosen car
// and level, the forty per-car upgrade levels and the race statistics. Class-wide fields only;
// every scene reads and writes them directly by name, and scene loads leave them alone.
//
// These initial values show only until the first scene's save component loads the progress
// file (or a starting profile) over the data fields; see Player.
//
// The fields are written once, in ZW_PLAYER_INFO_FIELDS below: the declarations and the
// reflection (state dump, tests) are made from that list, so a field added there is declared,
// dumped and walked at once. Player has a list of its own (its order and defaults differ).
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/common/Enums.h"
#include "game/profile/LevelCatalogue.h"

// The eight upgrade-level fields of one car, as PlayerInfo and the Player snapshot name and
// order them: MOTOR, TRANSMISSION, COOLING, UNDERCARRIAGE, ARMOR, WEAPON, NO2, AERODYNAMICS
// (not the order of UpgradeType). X(type, name, initial value).
#define ZW_CAR_LEVEL_FIELDS(X, CAR)                                                               \
    X(std::int32_t, CAR##_MOTORLEVEL, 0)                                                          \
    X(std::int32_t, CAR##_TRANSMISSIONLEVEL, 0)                                                   \
    X(std::int32_t, CAR##_COOLINGLEVEL, 0)                                                        \
    X(std::int32_t, CAR##_UNDERCARRIAGELEVEL, 0)                                                  \
    X(std::int32_t, CAR##_ARMORLEVEL, 0)                                                          \
    X(std::int32_t, CAR##_WEAPONLEVEL, 0)                                                         \
    X(std::int32_t, CAR##_NO2LEVEL, 0)                                                            \
    X(std::int32_t, CAR##_AERODYNAMICSLEVEL, 0)

// The forty upgrade levels: A-Class, Muscle, 4X4, Minivan, Truck.
#define ZW_ALL_CAR_LEVEL_FIELDS(X)                                                                \
    ZW_CAR_LEVEL_FIELDS(X, CAR_ACLASS)                                                            \
    ZW_CAR_LEVEL_FIELDS(X, CAR_MUSCLE)                                                            \
    ZW_CAR_LEVEL_FIELDS(X, CAR_4X4)                                                               \
    ZW_CAR_LEVEL_FIELDS(X, CAR_MINIVAN)                                                           \
    ZW_CAR_LEVEL_FIELDS(X, CAR_TRUCK)

// Runs of fields that PlayerInfo and Player both hold, alike in order (and, but for the levels'
// flags, in initial value): the fraction of the track covered (0 to 1; exactly 0 for a level never raced), …
#define ZW_RACE_PROGRESS_FIELDS(X)                                                                \
    X(float, RESULTS_RACEPROGRESS, 0.0f)                                                          \
    ZW_LEVEL_NUMBERS(ZW_LAST_PROGRESS_FIELD, X)
// (one field a level of ZW_LEVEL_NUMBERS: RESULTS_RACEPROGRESS_LAST_LEVEL1 … 5)
#define ZW_LAST_PROGRESS_FIELD(n, X) X(float, RESULTS_RACEPROGRESS_LAST_LEVEL##n, 0.0f)

// … the lifetime sums and best single-race counts after the zombies and homers, …
#define ZW_BOX_AND_SPEED_RESULT_FIELDS(X)                                                         \
    X(std::int32_t, RESULTS_WOODENBOXES, 0)                                                       \
    X(std::int32_t, RESULTS_WOODENBOXES_BEST, 0)                                                  \
    X(std::int32_t, RESULTS_ARMYNBOXES, 0)                                                        \
    X(std::int32_t, RESULTS_ARMYBOXES_BEST, 0)                                                    \
    X(std::int32_t, RESULTS_METALBOXES, 0)                                                        \
    X(std::int32_t, RESULTS_METALBOXES_BEST, 0)                                                   \
    X(std::int32_t, RESULTS_HIGHESTSPEED, 0)                                                      \
    X(std::int32_t, RESULTS_HIGHESTSPEED_BEST, 0)                                                 \
    X(std::int32_t, RESULTS_MONEYEARNED, 0)

// … which levels are unlocked (level 1 always, the others with the initial value `later`), …
#define ZW_LEVEL_AVAILABLE_FIELDS(X, later) ZW_LEVEL_NUMBERS(ZW_LEVEL_AVAILABLE_FIELD, X, later)
// (LEVEL_1_AVAILABLE … LEVEL_5_AVAILABLE)
#define ZW_LEVEL_AVAILABLE_FIELD(n, X, later) X(bool, LEVEL_##n##_AVAILABLE, n == 1 || later)

// … and which cars are unlocked.
#define ZW_CAR_AVAILABLE_FIELDS(X)                                                                \
    X(bool, CAR_ACLASS_ISAVAILABLE, true)                                                         \
    X(bool, CAR_MUSCLE_ISAVAILABLE, true)                                                         \
    X(bool, CAR_4X4_ISAVAILABLE, true)                                                            \
    X(bool, CAR_MINIVAN_ISAVAILABLE, true)                                                        \
    X(bool, CAR_TRUCK_ISAVAILABLE, true)

// Every PlayerInfo field in declaration order: X(type, name, initial value).
//   MONEY_EARNED, MONEY_SPENT      sums of all race earnings and of all purchase prices
//   RACES_COUNT                    races that reached the result screen
//   DEVELOPER_MODE                 cleared by Player(PlayerType::Default)
//   MOBILE_CONTROL                 copied from the player panel's setting
//   CAR_4X4 … CAR_TRUCK            the garage's five car templates, stored when the garage
//                                  starts; never saved
//   ACTIVE_LEVEL_SCENENUMBER       build number of the chosen level scene: 4 to 8 for levels 1-5
//   RESULTS_RACEPROGRESS_LAST_LEVELn  fraction of the track (0 to 1) covered in the last race
//                                  on level n; exactly 0 means the level was never raced
//   RESULTS_…, RESULTS_…_BEST      lifetime sums and best single-race counts of knock-downs
#define ZW_PLAYER_INFO_FIELDS(X)                                                                  \
    X(std::int32_t, MONEY, 1000)                                                                  \
    X(std::int32_t, MONEY_EARNED, 0)                                                              \
    X(std::int32_t, MONEY_SPENT, 0)                                                               \
    X(std::int32_t, RACES_COUNT, 0)                                                               \
    X(bool, DEVELOPER_MODE, false)                                                                \
    X(bool, MOBILE_CONTROL, false)                                                                \
    X(CarType, CURRENT_CAR, CarType::CarAclass)                                                   \
    X(zw::Ref<zw::SceneObject>, CAR_4X4, {})                                                      \
    X(zw::Ref<zw::SceneObject>, CAR_MUSCLE, {})                                                   \
    X(zw::Ref<zw::SceneObject>, CAR_ACLASS, {})                                                   \
    X(zw::Ref<zw::SceneObject>, CAR_MINIVAN, {})                                                  \
    X(zw::Ref<zw::SceneObject>, CAR_TRUCK, {})                                                    \
    ZW_LEVEL_AVAILABLE_FIELDS(X, true)                                                            \
    X(std::int32_t, ACTIVE_LEVEL_SCENENUMBER, 4)                                                  \
    ZW_ALL_CAR_LEVEL_FIELDS(X)                                                                    \
    ZW_RACE_PROGRESS_FIELDS(X)                                                                    \
    X(std::int32_t, RESULTS_ZOMBIES, 0)                                                           \
    X(std::int32_t, RESULTS_ZOMBIES_BEST, 0)                                                      \
    X(std::int32_t, RESULTS_HOMERS, 0)                                                            \
    X(std::int32_t, RESULTS_HOMERS_BEST, 0)                                                       \
    ZW_BOX_AND_SPEED_RESULT_FIELDS(X)                                                             \
    ZW_CAR_AVAILABLE_FIELDS(X)

class PlayerInfo {
public:
    PlayerInfo() = delete;

#define ZW_DECLARE(type, name, initial) static inline type name = initial;
    ZW_PLAYER_INFO_FIELDS(ZW_DECLARE)
#undef ZW_DECLARE
};

// Lists every PlayerInfo field in declaration order (enums as int32, the templates as
// references): the block that the state dump prints and that tests walk.
void reflectPlayerInfo(zw::Reflect& r);
