/*
 * Keeps the best results per level in one map shared by the whole program, and mirrors it to a
 * JSON file. Both of() and book() go through ensureLoaded(), which fills the map when the data
 * folder's path differs from the one last read. book() raises the map first and then writes all of
 * it out, so the file holds every level and not just the one raced.
 */
#include "game/profile/LevelRecords.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/App.h"
#include "engine/io/Files.h"

namespace {
constexpr std::size_t kMaxBytes = 256 * 1024;
constexpr std::size_t kMaxLevels = 256;

struct Field {
    const char* key;
    std::int32_t LevelRecord::*value;
};
// This one table drives comparing, writing and reading the counts. Its order must match the told
// array in book(), which pairs with it by index.
const Field kCounts[] = {{"zombies", &LevelRecord::zombies},         {"homers", &LevelRecord::homers},
                         {"woodenBoxes", &LevelRecord::woodenBoxes}, {"armyBoxes", &LevelRecord::armyBoxes},
                         {"metalBoxes", &LevelRecord::metalBoxes},   {"money", &LevelRecord::money}};
} // namespace

std::string LevelRecords::filePath() { return zw::App::dataDir() + "/" + kFileName; }

void LevelRecords::forget() {
    records_.clear();
    loadedFrom_.clear();
}

void LevelRecords::ensureLoaded() {
    const std::string path = filePath();
    if (loadedFrom_ == path) return;
    records_.clear();
    // Noted before the read is tried, so a missing or damaged file is not read again at each
    // question; only another path or forget() leads to a new read.
    loadedFrom_ = path;
    if (!zw::fileExists(path)) return;
    std::string text, why;
    if (!zw::readFile(path, text, &why, kMaxBytes) || !fromText(text, why)) {
        records_.clear();
        zw::log("Level records: " + zw::printableName(path) + " is not usable (" + why + "); starting without records");
    }
}

LevelRecord LevelRecords::of(const std::string& level) {
    ensureLoaded();
    auto it = records_.find(level);
    // A lookup must not insert: toText() writes each entry of the map, and fromText() marks each
    // one it reads as raced.
    return it == records_.end() ? LevelRecord{} : it->second;
}

RecordNews LevelRecords::book(const std::string& level, const LevelRecord& race) {
    ensureLoaded();
    LevelRecord& best = records_[level];
    RecordNews news;
    bool* const told[] = {&news.zombies, &news.homers, &news.woodenBoxes, &news.armyBoxes, &news.metalBoxes, &news.money};
    for (std::size_t i = 0; i < std::size(kCounts); ++i) {
        std::int32_t& kept = best.*kCounts[i].value;
        // Only a strictly higher count is news: with 5 kept, a race with 7 raises it to 7, and
        // another 7 tells nothing.
        if (race.*kCounts[i].value > kept) {
            kept = race.*kCounts[i].value;
            *told[i] = true;
        }
    }
    if (race.progress > best.progress) {
        best.progress = race.progress;
        news.progress = true;
    }
    // A first race with all zeros beats nothing but still has to be written, because the level's
    // entry in the file is what marks it as raced after a restart.
    const bool first = !best.raced;
    best.raced = true;
    if (news.any() || first) {
        std::string why;
        if (!zw::writeFileAtomic(filePath(), toText(), &why)) zw::App::notify("Records could not be saved (" + why + ")");
    }
    return news;
}

std::string LevelRecords::toText() {
    nlohmann::ordered_json levels = nlohmann::ordered_json::object();
    for (const auto& [name, r] : records_) {
        nlohmann::ordered_json one;
        for (const Field& f : kCounts) one[f.key] = r.*f.value;
        one["progress"] = r.progress;
        levels[name] = one;
    }
    nlohmann::ordered_json j;
    j["levels"] = levels;
    return j.dump(2) + "\n";
}

bool LevelRecords::fromText(const std::string& text, std::string& why) {
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next test
    // turns into a reason.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("levels") || !j["levels"].is_object()) {
        why = "not a records file";
        return false;
    }
    if (j["levels"].size() > kMaxLevels) {
        why = "too many levels";
        return false;
    }
    std::map<std::string, LevelRecord> read;
    for (const auto& [name, one] : j["levels"].items()) {
        if (!one.is_object()) {
            why = "level " + zw::printableName(name) + " is not an object";
            return false;
        }
        LevelRecord r;
        r.raced = true;
        for (const Field& f : kCounts) {
            auto it = one.find(f.key);
            // The type is tested before the value is taken, and the range in 64 bits before
            // narrowing: 3000000000 is an integer but above 2147483647, so it is refused.
            if (it == one.end() || !it->is_number_integer() || it->get<std::int64_t>() < 0 ||
                it->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
                why = "level " + zw::printableName(name) + ": " + f.key + " is missing or not a count";
                return false;
            }
            r.*f.value = it->get<std::int32_t>();
        }
        auto p = one.find("progress");
        if (p == one.end() || !p->is_number() || !std::isfinite(p->get<double>()) || p->get<double>() < 0) {
            why = "level " + zw::printableName(name) + ": progress is missing or not a percentage";
            return false;
        }
        r.progress = p->get<float>();
        read[name] = r;
    }
    // Replaced only once every level has passed, so a failure part-way leaves the earlier records
    // untouched.
    records_ = std::move(read);
    return true;
}
