#include "game/profile/Player.h"

#include "game/profile/LevelCatalogue.h"
#include "game/profile/PlayerInfo.h"

Player::Player(PlayerType playerType) {
    _playerType = playerType;
    switch (playerType) {
    case PlayerType::Developer:
        // Everything for testing: all cars, every level but the one coming soon (1 to 4), and
        // money that never runs out.
        MONEY = 999999999;
#define ZW_DEVELOPER_LEVEL(n, ...) LEVEL_##n##_AVAILABLE = !levelInfo(n)->comingSoon;
        ZW_LEVEL_NUMBERS(ZW_DEVELOPER_LEVEL, ~)
#undef ZW_DEVELOPER_LEVEL
#define ZW_UNLOCK_CAR(type, name, ...) name = true;
        ZW_CAR_AVAILABLE_FIELDS(ZW_UNLOCK_CAR)
#undef ZW_UNLOCK_CAR
        break;
    case PlayerType::Default:
        // A new player: level 1 and the A-Class only.
        MONEY = 500;
#define ZW_NEW_PLAYER_LEVEL(n, ...) LEVEL_##n##_AVAILABLE = n == 1;
        ZW_LEVEL_NUMBERS(ZW_NEW_PLAYER_LEVEL, ~)
#undef ZW_NEW_PLAYER_LEVEL
#define ZW_LOCK_CAR(type, name, ...) name = false;
        ZW_CAR_AVAILABLE_FIELDS(ZW_LOCK_CAR)
#undef ZW_LOCK_CAR
        CAR_ACLASS_ISAVAILABLE = true;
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
