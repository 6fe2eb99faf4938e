// The player's progress for the whole process: money, unlocked levels and cars, the chosen car
// and level, the forty per-car upgrade levels and the race statistics. Class-wide fields only;
// every scene reads and writes them directly by name, and scene loads leave them alone.
//
// These initial values show only until the first scene's save component loads the progress
// file (or a starting profile) over the data fields; see Player.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/common/Enums.h"

class PlayerInfo {
public:
    PlayerInfo() = delete;

    static inline std::int32_t MONEY = 1000;
    static inline std::int32_t MONEY_EARNED = 0;  // sum of all race earnings
    static inline std::int32_t MONEY_SPENT = 0;   // sum of all purchase prices
    static inline std::int32_t RACES_COUNT = 0;   // races that reached the result screen
    static inline bool DEVELOPER_MODE = false;    // cleared by Player(PlayerType::Default)
    static inline bool MOBILE_CONTROL = false;    // copied from the player panel's setting
    static inline CarType CURRENT_CAR = CarType::CarAclass;

    // The garage's five car templates, stored when the garage starts. Never saved.
    static inline zw::Ref<zw::SceneObject> CAR_4X4;
    static inline zw::Ref<zw::SceneObject> CAR_MUSCLE;
    static inline zw::Ref<zw::SceneObject> CAR_ACLASS;
    static inline zw::Ref<zw::SceneObject> CAR_MINIVAN;
    static inline zw::Ref<zw::SceneObject> CAR_TRUCK;

    static inline bool LEVEL_1_AVAILABLE = true;
    static inline bool LEVEL_2_AVAILABLE = true;
    static inline bool LEVEL_3_AVAILABLE = true;
    static inline bool LEVEL_4_AVAILABLE = true;
    static inline bool LEVEL_5_AVAILABLE = true;
    // Build number of the chosen level scene: 4 to 8 for levels 1 to 5.
    static inline std::int32_t ACTIVE_LEVEL_SCENENUMBER = 4;

    // Upgrade levels per car, each car in the order MOTOR, TRANSMISSION, COOLING,
    // UNDERCARRIAGE, ARMOR, WEAPON, NO2, AERODYNAMICS (not the order of UpgradeType).
    static inline std::int32_t CAR_ACLASS_MOTORLEVEL = 0;
    static inline std::int32_t CAR_ACLASS_TRANSMISSIONLEVEL = 0;
    static inline std::int32_t CAR_ACLASS_COOLINGLEVEL = 0;
    static inline std::int32_t CAR_ACLASS_UNDERCARRIAGELEVEL = 0;
    static inline std::int32_t CAR_ACLASS_ARMORLEVEL = 0;
    static inline std::int32_t CAR_ACLASS_WEAPONLEVEL = 0;
    static inline std::int32_t CAR_ACLASS_NO2LEVEL = 0;
    static inline std::int32_t CAR_ACLASS_AERODYNAMICSLEVEL = 0;

    static inline std::int32_t CAR_MUSCLE_MOTORLEVEL = 0;
    static inline std::int32_t CAR_MUSCLE_TRANSMISSIONLEVEL = 0;
    static inline std::int32_t CAR_MUSCLE_COOLINGLEVEL = 0;
    static inline std::int32_t CAR_MUSCLE_UNDERCARRIAGELEVEL = 0;
    static inline std::int32_t CAR_MUSCLE_ARMORLEVEL = 0;
    static inline std::int32_t CAR_MUSCLE_WEAPONLEVEL = 0;
    static inline std::int32_t CAR_MUSCLE_NO2LEVEL = 0;
    static inline std::int32_t CAR_MUSCLE_AERODYNAMICSLEVEL = 0;

    static inline std::int32_t CAR_4X4_MOTORLEVEL = 0;
    static inline std::int32_t CAR_4X4_TRANSMISSIONLEVEL = 0;
    static inline std::int32_t CAR_4X4_COOLINGLEVEL = 0;
    static inline std::int32_t CAR_4X4_UNDERCARRIAGELEVEL = 0;
    static inline std::int32_t CAR_4X4_ARMORLEVEL = 0;
    static inline std::int32_t CAR_4X4_WEAPONLEVEL = 0;
    static inline std::int32_t CAR_4X4_NO2LEVEL = 0;
    static inline std::int32_t CAR_4X4_AERODYNAMICSLEVEL = 0;

    static inline std::int32_t CAR_MINIVAN_MOTORLEVEL = 0;
    static inline std::int32_t CAR_MINIVAN_TRANSMISSIONLEVEL = 0;
    static inline std::int32_t CAR_MINIVAN_COOLINGLEVEL = 0;
    static inline std::int32_t CAR_MINIVAN_UNDERCARRIAGELEVEL = 0;
    static inline std::int32_t CAR_MINIVAN_ARMORLEVEL = 0;
    static inline std::int32_t CAR_MINIVAN_WEAPONLEVEL = 0;
    static inline std::int32_t CAR_MINIVAN_NO2LEVEL = 0;
    static inline std::int32_t CAR_MINIVAN_AERODYNAMICSLEVEL = 0;

    static inline std::int32_t CAR_TRUCK_MOTORLEVEL = 0;
    static inline std::int32_t CAR_TRUCK_TRANSMISSIONLEVEL = 0;
    static inline std::int32_t CAR_TRUCK_COOLINGLEVEL = 0;
    static inline std::int32_t CAR_TRUCK_UNDERCARRIAGELEVEL = 0;
    static inline std::int32_t CAR_TRUCK_ARMORLEVEL = 0;
    static inline std::int32_t CAR_TRUCK_WEAPONLEVEL = 0;
    static inline std::int32_t CAR_TRUCK_NO2LEVEL = 0;
    static inline std::int32_t CAR_TRUCK_AERODYNAMICSLEVEL = 0;

    static inline float RESULTS_RACEPROGRESS = 0.0f;
    // Fraction of the track (0 to 1) covered in the last race on level n; exactly 0 means the
    // level was never raced.
    static inline float RESULTS_RACEPROGRESS_LAST_LEVEL1 = 0.0f;
    static inline float RESULTS_RACEPROGRESS_LAST_LEVEL2 = 0.0f;
    static inline float RESULTS_RACEPROGRESS_LAST_LEVEL3 = 0.0f;
    static inline float RESULTS_RACEPROGRESS_LAST_LEVEL4 = 0.0f;
    static inline float RESULTS_RACEPROGRESS_LAST_LEVEL5 = 0.0f;

    // Lifetime sums and best single-race counts of everything knocked down.
    static inline std::int32_t RESULTS_ZOMBIES = 0;
    static inline std::int32_t RESULTS_ZOMBIES_BEST = 0;
    static inline std::int32_t RESULTS_HOMERS = 0;
    static inline std::int32_t RESULTS_HOMERS_BEST = 0;
    static inline std::int32_t RESULTS_WOODENBOXES = 0;
    static inline std::int32_t RESULTS_WOODENBOXES_BEST = 0;
    static inline std::int32_t RESULTS_ARMYNBOXES = 0;
    static inline std::int32_t RESULTS_ARMYBOXES_BEST = 0;
    static inline std::int32_t RESULTS_METALBOXES = 0;
    static inline std::int32_t RESULTS_METALBOXES_BEST = 0;
    static inline std::int32_t RESULTS_HIGHESTSPEED = 0;
    static inline std::int32_t RESULTS_HIGHESTSPEED_BEST = 0;
    static inline std::int32_t RESULTS_MONEYEARNED = 0;

    static inline bool CAR_ACLASS_ISAVAILABLE = true;
    static inline bool CAR_MUSCLE_ISAVAILABLE = true;
    static inline bool CAR_4X4_ISAVAILABLE = true;
    static inline bool CAR_MINIVAN_ISAVAILABLE = true;
    static inline bool CAR_TRUCK_ISAVAILABLE = true;
};

// Lists every PlayerInfo field in declaration order (enums as int32, the templates as
// references): the block that the state dump prints and that tests walk.
void reflectPlayerInfo(zw::Reflect& r);
