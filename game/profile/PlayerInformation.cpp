/*
 * Holds the operations on the class-wide profile: load, save, reset, create and reflect. Loading
 * and saving go through SaveSystem, with a SerializableData record carrying the values between the
 * file and the static fields. Reset and reflection expand the header's field list, so a field
 * added there is covered by both.
 */
#include "game/profile/PlayerInformation.h"

#include <utility>

#include "game/profile/SaveSystem.h"
#include "game/profile/SerializableData.h"

bool PlayerInformation::loadPlayerData(std::string playerName) {
    bool unreadable = false;
    if (std::optional<SerializableData> data = SaveSystem::loadPlayerData(std::move(playerName), &unreadable))
        data->fillPlayerInformation();
    // A profile that was not found also returns true; only the unreadable flag makes this false.
    return !unreadable;
}

bool PlayerInformation::savePlayerData() { return SaveSystem::savePlayerData(); }

void PlayerInformation::clearPlayerData() {
    // Every car of a fresh profile starts at level 1 in every kind, the Truck's included.
#define ZW_CLEAR(type, name, initial, cleared) name = cleared;
    ZW_PLAYER_INFORMATION_FIELDS(ZW_CLEAR)
#undef ZW_CLEAR
}

void PlayerInformation::createPlayer(std::string playerName, std::string playerAvatar) {
    // Must come first: clearing resets the name, avatar and chosen flag that are set next.
    clearPlayerData();
    PlayerName = std::move(playerName);
    PlayerAvatar = std::move(playerAvatar);
    PlayerMoney = 200;
    PlayerIsChoosen = true;
}

void reflectPlayerInformation(zw::Reflect& r) {
#define ZW_REFLECT(type, name, initial, cleared) r.field(#name, PlayerInformation::name);
    ZW_PLAYER_INFORMATION_FIELDS(ZW_REFLECT)
#undef ZW_REFLECT
}
