#include "game/profile/SaveSystem.h"

#include "engine/core/Log.h"
#include "engine/io/App.h"
#include "engine/io/Files.h"
#include "engine/io/RecordBridge.h"
#include "engine/io/RecordFile.h"
#include "game/profile/FileNames.h"
#include "game/profile/SaveError.h"

namespace {
constexpr const char* kRecordClass = "SerializableData";

// A typed name becomes a file name: it must not reach outside the data folder.
bool nameIsUsable(const std::string& playerName) { return usableFileBaseName(playerName, "SaveSystem", "profile"); }
} // namespace

std::string SaveSystem::filePath(const std::string& playerName) {
    return zw::App::dataDir() + "/" + playerName + ".vqd";
}

void SaveSystem::savePlayerData() {
    SerializableData data;
    if (!nameIsUsable(data.PlayerName))
        throw SaveError("profile name \"" + data.PlayerName + "\" cannot name a file");
    std::string error;
    if (!zw::RecordFile::write(filePath(data.PlayerName), zw::toRecord(kRecordClass, data), &error))
        throw SaveError(error);
}

std::optional<SerializableData> SaveSystem::loadPlayerData(std::string playerName) {
    if (!nameIsUsable(playerName)) return std::nullopt;
    const std::string path = filePath(playerName);
    if (!zw::fileExists(path)) {
        zw::log("File is not found in" + path);
        return std::nullopt;
    }
    std::string error;
    std::optional<zw::Record> record = zw::RecordFile::read(path, &error);
    if (!record) throw SaveError(error);
    if (record->className() != kRecordClass) return std::nullopt;
    SerializableData data;
    if (!zw::fromRecord(*record, data, &error)) throw SaveError(path + ": " + error);
    return data;
}
