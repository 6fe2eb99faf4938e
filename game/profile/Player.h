// A snapshot of the player's progress: the data fields of PlayerInfo as instance fields. The
// save component writes one to the progress file and reads it back; the two starting profiles
// are built from PlayerType. Copies to and from PlayerInfo go field by field, by name.
//
// The field order below is the record's field order in the progress file. It differs from
// PlayerInfo in one place (zombies and homers) on purpose: the copies go by name.
#pragma once

#include <cstdint>

#include "engine/core/Reflect.h"
#include "game/common/Enums.h"

class Player {
public:
    // The defaults below: 500 money, level 1 only, scene 4, all five cars available.
    Player() = default;
    // One of the starting profiles. Default also clears PlayerInfo::DEVELOPER_MODE, at once.
    // Any other value keeps the defaults, with the value kept in the snapshot's type.
    explicit Player(PlayerType playerType);

    // Copies every data field of PlayerInfo into this snapshot, and back. Neither touches the
    // snapshot's type, DEVELOPER_MODE, MOBILE_CONTROL or the car templates; values go as they are.
    void GetDataFromPlayerInfo();
    void SetDataToPlayerInfo();

    PlayerType playerType() const { return _playerType; }

    // Every field in declaration order, _playerType first (enums as int32).
    void reflect(zw::Reflect& r);

private:
    PlayerType _playerType = PlayerType::Default;

public:
    std::int32_t MONEY = 500;
    std::int32_t MONEY_EARNED = 0;
    std::int32_t MONEY_SPENT = 0;
    std::int32_t RACES_COUNT = 0;
    CarType CURRENT_CAR = CarType::CarAclass;
    bool LEVEL_1_AVAILABLE = true;
    bool LEVEL_2_AVAILABLE = false;
    bool LEVEL_3_AVAILABLE = false;
    bool LEVEL_4_AVAILABLE = false;
    bool LEVEL_5_AVAILABLE = false;
    std::int32_t ACTIVE_LEVEL_SCENENUMBER = 4;

    std::int32_t CAR_ACLASS_MOTORLEVEL = 0;
    std::int32_t CAR_ACLASS_TRANSMISSIONLEVEL = 0;
    std::int32_t CAR_ACLASS_COOLINGLEVEL = 0;
    std::int32_t CAR_ACLASS_UNDERCARRIAGELEVEL = 0;
    std::int32_t CAR_ACLASS_ARMORLEVEL = 0;
    std::int32_t CAR_ACLASS_WEAPONLEVEL = 0;
    std::int32_t CAR_ACLASS_NO2LEVEL = 0;
    std::int32_t CAR_ACLASS_AERODYNAMICSLEVEL = 0;

    std::int32_t CAR_MUSCLE_MOTORLEVEL = 0;
    std::int32_t CAR_MUSCLE_TRANSMISSIONLEVEL = 0;
    std::int32_t CAR_MUSCLE_COOLINGLEVEL = 0;
    std::int32_t CAR_MUSCLE_UNDERCARRIAGELEVEL = 0;
    std::int32_t CAR_MUSCLE_ARMORLEVEL = 0;
    std::int32_t CAR_MUSCLE_WEAPONLEVEL = 0;
    std::int32_t CAR_MUSCLE_NO2LEVEL = 0;
    std::int32_t CAR_MUSCLE_AERODYNAMICSLEVEL = 0;

    std::int32_t CAR_4X4_MOTORLEVEL = 0;
    std::int32_t CAR_4X4_TRANSMISSIONLEVEL = 0;
    std::int32_t CAR_4X4_COOLINGLEVEL = 0;
    std::int32_t CAR_4X4_UNDERCARRIAGELEVEL = 0;
    std::int32_t CAR_4X4_ARMORLEVEL = 0;
    std::int32_t CAR_4X4_WEAPONLEVEL = 0;
    std::int32_t CAR_4X4_NO2LEVEL = 0;
    std::int32_t CAR_4X4_AERODYNAMICSLEVEL = 0;

    std::int32_t CAR_MINIVAN_MOTORLEVEL = 0;
    std::int32_t CAR_MINIVAN_TRANSMISSIONLEVEL = 0;
    std::int32_t CAR_MINIVAN_COOLINGLEVEL = 0;
    std::int32_t CAR_MINIVAN_UNDERCARRIAGELEVEL = 0;
    std::int32_t CAR_MINIVAN_ARMORLEVEL = 0;
    std::int32_t CAR_MINIVAN_WEAPONLEVEL = 0;
    std::int32_t CAR_MINIVAN_NO2LEVEL = 0;
    std::int32_t CAR_MINIVAN_AERODYNAMICSLEVEL = 0;

    std::int32_t CAR_TRUCK_MOTORLEVEL = 0;
    std::int32_t CAR_TRUCK_TRANSMISSIONLEVEL = 0;
    std::int32_t CAR_TRUCK_COOLINGLEVEL = 0;
    std::int32_t CAR_TRUCK_UNDERCARRIAGELEVEL = 0;
    std::int32_t CAR_TRUCK_ARMORLEVEL = 0;
    std::int32_t CAR_TRUCK_WEAPONLEVEL = 0;
    std::int32_t CAR_TRUCK_NO2LEVEL = 0;
    std::int32_t CAR_TRUCK_AERODYNAMICSLEVEL = 0;

    float RESULTS_RACEPROGRESS = 0.0f;
    float RESULTS_RACEPROGRESS_LAST_LEVEL1 = 0.0f;
    float RESULTS_RACEPROGRESS_LAST_LEVEL2 = 0.0f;
    float RESULTS_RACEPROGRESS_LAST_LEVEL3 = 0.0f;
    float RESULTS_RACEPROGRESS_LAST_LEVEL4 = 0.0f;
    float RESULTS_RACEPROGRESS_LAST_LEVEL5 = 0.0f;

    std::int32_t RESULTS_ZOMBIES = 0;
    std::int32_t RESULTS_HOMERS = 0;
    std::int32_t RESULTS_ZOMBIES_BEST = 0;
    std::int32_t RESULTS_HOMERS_BEST = 0;
    std::int32_t RESULTS_WOODENBOXES = 0;
    std::int32_t RESULTS_WOODENBOXES_BEST = 0;
    std::int32_t RESULTS_ARMYNBOXES = 0;
    std::int32_t RESULTS_ARMYBOXES_BEST = 0;
    std::int32_t RESULTS_METALBOXES = 0;
    std::int32_t RESULTS_METALBOXES_BEST = 0;
    std::int32_t RESULTS_HIGHESTSPEED = 0;
    std::int32_t RESULTS_HIGHESTSPEED_BEST = 0;
    std::int32_t RESULTS_MONEYEARNED = 0;

    bool CAR_ACLASS_ISAVAILABLE = true;
    bool CAR_MUSCLE_ISAVAILABLE = true;
    bool CAR_4X4_ISAVAILABLE = true;
    bool CAR_MINIVAN_ISAVAILABLE = true;
    bool CAR_TRUCK_ISAVAILABLE = true;
};
