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
#include "game/profile/PlayerInfo.h"

// Every snapshot field after _playerType, in the record's order: X(type, name, default). The
// declarations, the reflection and both copies to and from PlayerInfo are made from it; a copy
// goes by name, so each name here must be a PlayerInfo field as well.
#define ZW_PLAYER_FIELDS(X)                                                                       \
    X(std::int32_t, MONEY, 500)                                                                   \
    X(std::int32_t, MONEY_EARNED, 0)                                                              \
    X(std::int32_t, MONEY_SPENT, 0)                                                               \
    X(std::int32_t, RACES_COUNT, 0)                                                               \
    X(CarType, CURRENT_CAR, CarType::CarAclass)                                                   \
    ZW_LEVEL_AVAILABLE_FIELDS(X, false)                                                           \
    X(std::int32_t, ACTIVE_LEVEL_SCENENUMBER, 4)                                                  \
    ZW_ALL_CAR_LEVEL_FIELDS(X)                                                                    \
    ZW_RACE_PROGRESS_FIELDS(X)                                                                    \
    X(std::int32_t, RESULTS_ZOMBIES, 0)                                                           \
    X(std::int32_t, RESULTS_HOMERS, 0)                                                            \
    X(std::int32_t, RESULTS_ZOMBIES_BEST, 0)                                                      \
    X(std::int32_t, RESULTS_HOMERS_BEST, 0)                                                       \
    ZW_BOX_AND_SPEED_RESULT_FIELDS(X)                                                             \
    ZW_CAR_AVAILABLE_FIELDS(X)

class Player {
public:
    // The defaults of the list above: 500 money, level 1 only, scene 4, all five cars available.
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
#define ZW_DECLARE(type, name, initial) type name = initial;
    ZW_PLAYER_FIELDS(ZW_DECLARE)
#undef ZW_DECLARE
};
