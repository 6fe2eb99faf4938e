// The profile files: one SerializableData record per named player, in
// <data dir>/<PlayerName>.vqd. Only the start menu uses them.
#pragma once

#include <optional>
#include <string>

#include "game/profile/SerializableData.h"

class SaveSystem {
public:
    SaveSystem() = delete;

    // Writes PlayerInformation to the file named after its PlayerName, replacing any old one
    // atomically. False when the name is refused or the file cannot be written: the player is
    // told (App::notify) and the caller's action ends there.
    static bool savePlayerData();

    // The record in that player's file. Nothing, with the line "File is not found in<path>"
    // logged, when there is no such file; nothing when the file holds another class or the name
    // is refused (logged). When the file exists but cannot be read: nothing, a logged line, and
    // `unreadable` (if given) set, so the caller's action can end there.
    static std::optional<SerializableData> loadPlayerData(std::string playerName, bool* unreadable = nullptr);

    // <data dir>/<playerName>.vqd
    static std::string filePath(const std::string& playerName);
};
