/*
 * Keeps the options as class-wide values and moves them to and from a JSON text. load goes from
 * the defaults through readFile to fromText, while save writes what toText builds, so the key
 * names and mode words in the two text methods must stay in step. Neither loading nor parsing
 * touches PlayerInfo: applyDrivingButtons has to be called afterwards for the button choice to
 * take effect.
 */
#include "game/profile/GameSettings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/App.h"
#include "engine/io/Files.h"
#include "game/profile/PlayerInfo.h"

namespace {
// 65536 bytes, the size limit that load hands to readFile.
constexpr std::size_t kMaxBytes = 64 * 1024;
}

void GameSettings::resetToDefaults() {
    musicVolume = 0.8f;
    effectsVolume = 1.0f;
    fullscreen = false;
    drivingButtons = DrivingButtons::Automatic;
    showFrameRate = false;
}

std::string GameSettings::filePath() { return zw::App::dataDir() + "/" + kFileName; }

std::string GameSettings::toText() {
    // Indexed by the enum's value, so On (1) writes "on"; the order must follow DrivingButtons.
    static const char* const modes[] = {"automatic", "on", "off"};
    nlohmann::ordered_json j;
    j["musicVolume"] = musicVolume;
    j["effectsVolume"] = effectsVolume;
    j["fullscreen"] = fullscreen;
    j["drivingButtons"] = modes[static_cast<int>(drivingButtons)];
    j["showFrameRate"] = showFrameRate;
    return j.dump(2) + "\n";
}

bool GameSettings::fromText(const std::string& text, std::string& why) {
    // The last argument turns exceptions off, so bad text comes back as a discarded value and can
    // be refused with a reason.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    const auto volume = [&](const char* key, float& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number()) return why = std::string(key) + " is missing or not a number", false;
        const double v = it->get<double>();
        // Checked as a double before narrowing; 0 and 1 themselves pass, 1.2 does not. The comma
        // expression sets the reason, then returns false.
        if (!std::isfinite(v) || v < 0 || v > 1) return why = std::string(key) + " is not between 0 and 1", false;
        out = static_cast<float>(v);
        return true;
    };
    const auto flag = [&](const char* key, bool& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_boolean()) return why = std::string(key) + " is missing or not true/false", false;
        out = it->get<bool>();
        return true;
    };
    // Parsed into locals first, so that a failure at a later key cannot leave the settings half
    // changed.
    float music = 0, effects = 0;
    bool full = false, fps = false;
    if (!volume("musicVolume", music) || !volume("effectsVolume", effects) || !flag("fullscreen", full) ||
        !flag("showFrameRate", fps))
        return false;
    auto mode = j.find("drivingButtons");
    DrivingButtons buttons;
    if (mode == j.end() || !mode->is_string()) return why = "drivingButtons is missing or not a word", false;
    if (*mode == "automatic") buttons = DrivingButtons::Automatic;
    else if (*mode == "on") buttons = DrivingButtons::On;
    else if (*mode == "off") buttons = DrivingButtons::Off;
    else return why = "drivingButtons is not automatic, on or off", false;
    musicVolume = music;
    effectsVolume = effects;
    fullscreen = full;
    showFrameRate = fps;
    drivingButtons = buttons;
    return true;
}

bool GameSettings::load() {
    resetToDefaults();
    const std::string path = filePath();
    if (!zw::fileExists(path)) return false;
    std::string text, error, why;
    if (!zw::readFile(path, text, &error, kMaxBytes)) why = error;
    else if (fromText(text, why)) return true;
    // Both a failed read and a refused text end here, with why holding the reason for the log.
    resetToDefaults();
    zw::log("Settings: " + path + " is damaged (" + why + "); using the defaults");
    return false;
}

bool GameSettings::save() {
    std::string error;
    if (zw::writeFileAtomic(filePath(), toText(), &error)) return true;
    zw::App::notify("The settings could not be saved (" + error + ")");
    return false;
}

void GameSettings::applyDrivingButtons() {
    if (drivingButtons == DrivingButtons::On) PlayerInfo::MOBILE_CONTROL = true;
    else if (drivingButtons == DrivingButtons::Off) PlayerInfo::MOBILE_CONTROL = false;
}
