#include "game/profile/SaveControl.h"

#include "engine/core/Log.h"
#include "engine/io/App.h"
#include "engine/io/Files.h"
#include "engine/io/RecordBridge.h"
#include "engine/io/RecordFile.h"
#include "game/profile/FileNames.h"

namespace {
constexpr const char* kRecordClass = "Player";
}

std::string SaveControl::filePath() const {
    return zw::App::dataDir() + "/" + FileName + ".dat";
}

bool SaveControl::nameIsUsable() const { return usableFileBaseName(FileName, "SaveControl", "progress file"); }

std::optional<Player> SaveControl::snapshotFromBytes(const std::uint8_t* data, std::size_t size) {
    std::optional<zw::Record> record = zw::RecordFile::decode(data, size, nullptr);
    if (!record || record->className() != kRecordClass) return std::nullopt;
    // Filled into a scratch snapshot: a record that breaks off half-way must not leak its
    // first fields into the player's progress.
    Player snapshot;
    if (!zw::fromRecord(*record, snapshot, nullptr)) return std::nullopt;
    return snapshot;
}

std::vector<std::uint8_t> SaveControl::currentSnapshotBytes() {
    Player snapshot;
    snapshot.GetDataFromPlayerInfo();
    return zw::RecordFile::encode(zw::toRecord(kRecordClass, snapshot));
}

void SaveControl::LoadPlayer() {
    if (DeveloperMode) {
        player = Player(PlayerType::Developer);
        player->SetDataToPlayerInfo();
        return;
    }
    if (nameIsUsable()) {
        std::string bytes;
        if (zw::readFile(filePath(), bytes, nullptr, zw::RecordFile::kMaxFileBytes)) {
            const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
            if (auto loaded = snapshotFromBytes(data, bytes.size())) {
                player = std::move(*loaded);
                player->SetDataToPlayerInfo();
                knownFiles_[filePath()] = currentSnapshotBytes();
                return;
            }
        }
    }
    // Missing, unreadable or not a Player: start as a new player, silently. The file is left
    // alone; the next save replaces it.
    player = Player(PlayerType::Default);
    player->SetDataToPlayerInfo();
    if (nameIsUsable()) knownFiles_[filePath()] = currentSnapshotBytes();
}

bool SaveControl::hasUnsavedProgress() const {
    if (!nameIsUsable()) return false;
    const auto known = knownFiles_.find(filePath());
    return known != knownFiles_.end() && known->second != currentSnapshotBytes();
}

void SaveControl::onQuit() {
    if (hasUnsavedProgress()) SavePlayer();
}

void SaveControl::SavePlayer() {
    if (!nameIsUsable()) return;
    Player snapshot;
    snapshot.GetDataFromPlayerInfo();
    // A failed write leaves the previous file in place; the game goes on, but the player must
    // know the progress since then is not kept.
    std::string error;
    const zw::Record record = zw::toRecord(kRecordClass, snapshot);
    if (!zw::RecordFile::write(filePath(), record, &error)) {
        zw::App::notify("Progress could not be saved (" + error + ")");
        return;
    }
    knownFiles_[filePath()] = zw::RecordFile::encode(record);
}

void SaveControl::onStart() {
    if (LoadDataWhenStart) LoadPlayer();
}

void SaveControl::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, FileName, LoadDataWhenStart, DeveloperMode);
    ZW_METHODS(r, SaveControl, LoadPlayer, SavePlayer);
}
