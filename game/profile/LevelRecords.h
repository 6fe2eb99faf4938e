// Each level's own bests: the most of each kind knocked down in one race, the most money one race
// earned and the farthest one got. Kept in <data dir>/records.json (the progress file's bests are
// game-wide and stay as they are), read once per data folder and written atomically whenever a
// result beats one. A damaged file gives no records, with one log line, and is replaced at the
// next record.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct LevelRecord {
    std::int32_t zombies = 0, homers = 0, woodenBoxes = 0, armyBoxes = 0, metalBoxes = 0;
    std::int32_t money = 0;
    float progress = 0; // percent of the track
    bool raced = false; // a race on the level has been booked
};

// What one booked race beats of its level's record.
struct RecordNews {
    bool zombies = false, homers = false, woodenBoxes = false, armyBoxes = false, metalBoxes = false;
    bool money = false, progress = false;
    bool any() const { return zombies || homers || woodenBoxes || armyBoxes || metalBoxes || money || progress; }
};

class LevelRecords {
public:
    LevelRecords() = delete;

    static constexpr const char* kFileName = "records.json";

    // The level's record (all zeros before its first booked race).
    static LevelRecord of(const std::string& level);
    // Books one race: what it beats is raised and told; the file is written when anything was.
    static RecordNews book(const std::string& level, const LevelRecord& race);

    static std::string filePath();
    static std::string toText();
    static bool fromText(const std::string& text, std::string& why);
    // Forgets what was read, so the next question reads the file again (tests, a new data folder).
    static void forget();

private:
    static void ensureLoaded();
    static inline std::map<std::string, LevelRecord> records_;
    static inline std::string loadedFrom_; // the file the records came from; "" before a read
};
