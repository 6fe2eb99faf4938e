#include "game/profile/Player.h"

#include "game/profile/PlayerInfo.h"

Player::Player(PlayerType playerType) {
    _playerType = playerType;
    switch (playerType) {
    case PlayerType::Developer:
        // Everything for testing: all cars and levels 1 to 4, and money that never runs out.
        MONEY = 999999999;
        LEVEL_1_AVAILABLE = true;
        LEVEL_2_AVAILABLE = true;
        LEVEL_3_AVAILABLE = true;
        LEVEL_4_AVAILABLE = true;
        LEVEL_5_AVAILABLE = false;
        CAR_ACLASS_ISAVAILABLE = true;
        CAR_MUSCLE_ISAVAILABLE = true;
        CAR_4X4_ISAVAILABLE = true;
        CAR_MINIVAN_ISAVAILABLE = true;
        CAR_TRUCK_ISAVAILABLE = true;
        break;
    case PlayerType::Default:
        // A new player: level 1 and the A-Class only.
        MONEY = 500;
        LEVEL_1_AVAILABLE = true;
        LEVEL_2_AVAILABLE = false;
        LEVEL_3_AVAILABLE = false;
        LEVEL_4_AVAILABLE = false;
        LEVEL_5_AVAILABLE = false;
        CAR_ACLASS_ISAVAILABLE = true;
        CAR_MUSCLE_ISAVAILABLE = false;
        CAR_4X4_ISAVAILABLE = false;
        CAR_MINIVAN_ISAVAILABLE = false;
        CAR_TRUCK_ISAVAILABLE = false;
        PlayerInfo::DEVELOPER_MODE = false;
        break;
    }
    // Both profiles otherwise start from the defaults: no money history, the A-Class, level 1's
    // scene, no upgrades, no results. Any other type keeps the defaults entirely.
}

void Player::GetDataFromPlayerInfo() {
#define ZW_FROM_INFO(type, name, initial) name = PlayerInfo::name;
    ZW_PLAYER_FIELDS(ZW_FROM_INFO)
#undef ZW_FROM_INFO
}

void Player::SetDataToPlayerInfo() {
#define ZW_TO_INFO(type, name, initial) PlayerInfo::name = name;
    ZW_PLAYER_FIELDS(ZW_TO_INFO)
#undef ZW_TO_INFO
}

void Player::reflect(zw::Reflect& r) {
    r.field("_playerType", _playerType);
#define ZW_REFLECT(type, name, initial) r.field(#name, name);
    ZW_PLAYER_FIELDS(ZW_REFLECT)
#undef ZW_REFLECT
}
