// The progress file: one Player snapshot in <data dir>/<FileName>.dat. Loads it when it starts
// (if LoadDataWhenStart) and saves when the garage, the map or the player panel ask.
//
// Loading never fails: a missing, damaged or foreign file loads the Default profile and is left
// as it is until the next save. Saving replaces the file atomically, so a failed save keeps the
// previous progress. A FileName that could leave the data folder is refused with a log line.
// When the game ends, progress not yet saved is written (see onQuit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/profile/Player.h"

class SaveControl : public zw::Component {
    ZW_COMPONENT(SaveControl)
public:
    std::string FileName;          // base name of the progress file ("" gives ".dat")
    bool LoadDataWhenStart = true; // load the progress file when the component starts
    bool DeveloperMode = false;    // load the Developer profile instead of the file

    // Fills PlayerInfo from the progress file, or from a starting profile.
    void LoadPlayer();
    // Writes PlayerInfo's data fields to the progress file; failures are dropped silently.
    void SavePlayer();

    // <data dir>/<FileName>.dat
    std::string filePath() const;
    // The snapshot a progress file's bytes hold, or nothing when they are not a complete
    // Player record. Never throws, whatever the bytes.
    static std::optional<Player> snapshotFromBytes(const std::uint8_t* data, std::size_t size);

    void onStart() override;
    // Gains not yet in the file (a level's unlock before its result is booked) are saved when
    // the game ends, but only where this run has read or written the file: a run that never
    // did holds start-up values, which must not overwrite the player's progress.
    void onQuit() override;
    void reflect(zw::Reflect& r) override;

    // True when PlayerInfo holds something the progress file at this path lacks, as far as
    // this run knows the file; false when the run has not read or written it yet.
    bool hasUnsavedProgress() const;

private:
    bool nameIsUsable() const;
    // What the file holds as far as this run knows, by path: what it loaded (or the profile it
    // fell back to) and what it wrote since. Class-wide: every scene's save component shares it.
    static inline std::map<std::string, std::vector<std::uint8_t>> knownFiles_;
    static std::vector<std::uint8_t> currentSnapshotBytes();

    std::optional<Player> player; // the snapshot last loaded or built by LoadPlayer
};
