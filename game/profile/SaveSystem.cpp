#include "game/profile/SaveSystem.h"

#include "engine/core/Log.h"
#include "engine/io/App.h"
#include "engine/io/Files.h"
#include "engine/io/RecordBridge.h"
#include "engine/io/RecordFile.h"
#include "game/profile/FileNames.h"

namespace {
constexpr const char* kRecordClass = "SerializableData";

// A typed name becomes a file name: it must not reach outside the data folder.
bool nameIsUsable(const std::string& playerName) { return usableFileBaseName(playerName, "SaveSystem", "profile"); }
} // namespace

std::string SaveSystem::filePath(const std::string& playerName) {
    return zw::App::dataDir() + "/" + playerName + ".vqd";
}

bool SaveSystem::savePlayerData() {
    SerializableData data;
    std::string error;
    if (!nameIsUsable(data.PlayerName))
        error = "the name cannot name a file";
    else if (zw::RecordFile::write(filePath(data.PlayerName), zw::toRecord(kRecordClass, data), &error))
        return true;
    zw::App::notify("The profile could not be saved (" + error + ")");
    return false;
}

std::optional<SerializableData> SaveSystem::loadPlayerData(std::string playerName, bool* unreadable) {
    if (unreadable) *unreadable = false;
    const auto cannotRead = [unreadable](const std::string& why) {
        zw::log("SaveSystem: cannot read the profile: " + why);
        if (unreadable) *unreadable = true;
        return std::nullopt;
    };
    if (!nameIsUsable(playerName)) return std::nullopt;
    const std::string path = filePath(playerName);
    if (!zw::fileExists(path)) {
        zw::log("File is not found in" + path);
        return std::nullopt;
    }
    std::string error;
    std::optional<zw::Record> record = zw::RecordFile::read(path, &error);
    if (!record) return cannotRead(error);
    if (record->className() != kRecordClass) return std::nullopt;
    SerializableData data;
    if (!zw::fromRecord(*record, data, &error)) return cannotRead(path + ": " + error);
    // A name that is not UTF-8 could reach neither the screen nor a state dump, and saved under
    // a repaired name it would make a second file: the profile keeps the name it is filed under.
    if (!zw::isValidUtf8(data.PlayerName)) data.PlayerName = zw::validUtf8(playerName);
    data.PlayerAvatar = zw::validUtf8(data.PlayerAvatar);
    return data;
}
