/*
 * Keeps the player's settings in static fields, turns them into JSON text and back, and hands them
 * to the engine and PlayerInfo. Loading starts from the defaults, reads the file and either
 * accepts the whole text or returns to the defaults, while damage in the later entries costs only
 * those entries. Reading changes nothing outside the settings and bindings; apply() has to follow
 * for them to take effect, and ensureLoaded() does both once.
 */
#include "game/profile/GameSettings.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/App.h"
#include "engine/io/Files.h"
#include "engine/sound/SoundSource.h"
#include "engine/ui/Canvas.h"
#include "game/common/ControlBindings.h"
#include "game/profile/PlayerInfo.h"

namespace {
constexpr std::size_t kMaxBytes = 64 * 1024;

void entryProblem(const std::string& what) { zw::log("Settings: " + GameSettings::filePath() + ": " + what); }

// Makes a damaged value fit for a log line. The replace handler matters because dump() by default
// throws on text that is not valid UTF-8.
std::string quoted(const nlohmann::json& v) {
    if (v.is_string()) return "\"" + zw::printableName(v.get<std::string>(), 40) + "\"";
    return zw::printableName(v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), 40);
}

// The keys of the "keys" entry, each action's own default where one is missing or no key; the
// defaults for all six when two actions name the same key.
std::array<zw::Key, kControlActionCount> readKeys(const nlohmann::json& j) {
    auto keys = ControlBindings::defaultKeys();
    if (!j.is_object()) {
        entryProblem("keys is not an object; using the default keys");
        return keys;
    }
    for (std::size_t i = 0; i < kControlActionCount; ++i) {
        const ControlAction a = ControlBindings::action(i);
        const std::string where = std::string("keys.") + ControlBindings::id(a);
        // Taken while keys[i] still holds the default, so the messages name the key that really
        // stays in use.
        const std::string fallback = std::string(zw::keyName(keys[i]));
        auto it = j.find(ControlBindings::id(a));
        if (it == j.end()) {
            entryProblem(where + " is missing; using " + fallback);
            continue;
        }
        const zw::Key k = it->is_string() ? zw::keyFromName(it->get<std::string>()) : zw::Key::Unknown;
        if (k == zw::Key::Unknown) entryProblem(where + " " + quoted(*it) + " is not a key; using " + fallback);
        else keys[i] = k;
    }
    // Clashes are looked for only after the defaults are filled in, since a default can clash too:
    // if the file gives the first action the second one's default key and leaves the second out,
    // both end up on that key and all defaults return.
    for (std::size_t i = 0; i < kControlActionCount; ++i)
        for (std::size_t k = i + 1; k < kControlActionCount; ++k)
            if (keys[i] == keys[k]) {
                entryProblem(std::string("keys: ") + std::string(zw::keyName(keys[i])) + " is bound to both " +
                             ControlBindings::id(ControlBindings::action(i)) + " and " +
                             ControlBindings::id(ControlBindings::action(k)) + "; using the default keys");
                return ControlBindings::defaultKeys();
            }
    return keys;
}

// The same for the "controller" entry: a list of control names for each action.
std::array<std::vector<PadControl>, kControlActionCount> readPads(const nlohmann::json& j) {
    auto pads = ControlBindings::defaultPads();
    if (!j.is_object()) {
        entryProblem("controller is not an object; using the default controller buttons");
        return pads;
    }
    for (std::size_t i = 0; i < kControlActionCount; ++i) {
        const ControlAction a = ControlBindings::action(i);
        const std::string where = std::string("controller.") + ControlBindings::id(a);
        auto it = j.find(ControlBindings::id(a));
        if (it == j.end()) {
            entryProblem(where + " is missing; using its default");
            continue;
        }
        std::vector<PadControl> list;
        // Repeats are refused below, so a list longer than the number of existing controls cannot
        // be valid and is turned down before it is walked.
        bool good = it->is_array() && !it->empty() && it->size() <= PadControl::all().size();
        if (good)
            for (const nlohmann::json& name : *it) {
                const auto c = name.is_string() ? PadControl::fromName(name.get<std::string>()) : std::nullopt;
                // One unknown, repeated or non-text name rejects the action's whole list, not just
                // that name.
                if (!c || std::find(list.begin(), list.end(), *c) != list.end()) {
                    good = false;
                    break;
                }
                list.push_back(*c);
            }
        // The list is moved in only when complete, so an action never ends up with half of its
        // entries.
        if (good) pads[i] = std::move(list);
        else entryProblem(where + " " + quoted(*it) + " is not a list of controller buttons; using its default");
    }
    // Each pair of actions is compared control by control; a single shared control discards every
    // list read, as pressing it would trigger two actions.
    for (std::size_t i = 0; i < kControlActionCount; ++i)
        for (std::size_t k = i + 1; k < kControlActionCount; ++k)
            for (const PadControl& c : pads[i])
                if (std::find(pads[k].begin(), pads[k].end(), c) != pads[k].end()) {
                    entryProblem("controller: " + c.name() + " is bound to both " +
                                 ControlBindings::id(ControlBindings::action(i)) + " and " +
                                 ControlBindings::id(ControlBindings::action(k)) + "; using the default controller buttons");
                    return ControlBindings::defaultPads();
                }
    return pads;
}

} // namespace

// Sets the fields and bindings only; the sound, canvas and window keep their state until apply()
// runs.
void GameSettings::resetToDefaults() {
    musicVolume = 0.8f;
    effectsVolume = 1.0f;
    fullscreen = false;
    drivingButtons = DrivingButtons::Automatic;
    showFrameRate = false;
    showGhost = true;
    uiScale = kUiScaleDefault;
    renderScale = kRenderScaleAutomatic;
    ControlBindings::resetToDefaults();
}

std::string GameSettings::filePath() { return zw::App::dataDir() + "/" + kFileName; }

std::string GameSettings::toText() {
    // Indexed by the value of DrivingButtons, so the order must follow that enumeration, and the
    // words must match those fromText() accepts.
    static const char* const modes[] = {"automatic", "on", "off"};
    // The ordered variant writes entries in the order they are added here instead of sorting them
    // by name.
    nlohmann::ordered_json j;
    // The float is widened to double, so 0.8 is written as 0.800000011920929; fromText() narrows
    // it back to the same float.
    j["musicVolume"] = musicVolume;
    j["effectsVolume"] = effectsVolume;
    j["fullscreen"] = fullscreen;
    j["drivingButtons"] = modes[static_cast<int>(drivingButtons)];
    j["showFrameRate"] = showFrameRate;
    j["showGhost"] = showGhost;
    j["uiScale"] = uiScale;
    // The automatic setting is written as a word, so its internal number never appears in the
    // file.
    if (renderScale == kRenderScaleAutomatic) j["renderScale"] = "automatic";
    else j["renderScale"] = renderScale;
    nlohmann::ordered_json keys, pads;
    for (std::size_t i = 0; i < kControlActionCount; ++i) {
        const ControlAction a = ControlBindings::action(i);
        keys[ControlBindings::id(a)] = std::string(zw::keyName(ControlBindings::key(a)));
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const PadControl& c : ControlBindings::pad(a)) list.push_back(c.name());
        pads[ControlBindings::id(a)] = std::move(list);
    }
    j["keys"] = std::move(keys);
    j["controller"] = std::move(pads);
    return j.dump(2) + "\n";
}

// Works in two phases: everything is read into locals first and assigned only at the end, so a
// false return leaves the current settings untouched and puts the reason in why. The volumes,
// fullscreen, showFrameRate and drivingButtons are required; the other entries fall back to
// defaults.
bool GameSettings::fromText(const std::string& text, std::string& why) {
    // With exceptions switched off, malformed text yields a discarded value, which the next check
    // catches.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    const auto volume = [&](const char* key, float& out) {
        auto it = j.find(key);
        // The comma expression stores the reason and then returns false.
        if (it == j.end() || !it->is_number()) return why = std::string(key) + " is missing or not a number", false;
        const double v = it->get<double>();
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
    // Entries added later: absent in an older file, and each one on its own when damaged.
    std::int32_t scale = kUiScaleDefault;
    if (auto it = j.find("uiScale"); it != j.end()) {
        // A value of another type becomes NaN, so the one range check below rejects it together
        // with numbers out of bounds. Accepted fractions are rounded, so 110.6 would become 111.
        const double v = it->is_number() ? it->get<double>() : std::nan("");
        if (std::isfinite(v) && v >= kUiScaleMin && v <= kUiScaleMax) scale = static_cast<std::int32_t>(std::lround(v));
        else entryProblem("uiScale " + quoted(*it) + " is not a number from " + std::to_string(kUiScaleMin) + " to " +
                          std::to_string(kUiScaleMax) + "; using " + std::to_string(kUiScaleDefault));
    }
    std::int32_t render = kRenderScaleAutomatic;
    // The word itself needs no handling, because render already holds the automatic value.
    if (auto it = j.find("renderScale"); it != j.end() && *it != "automatic") {
        const double v = it->is_number() ? it->get<double>() : std::nan("");
        if (std::isfinite(v) && v >= kRenderScaleMin && v <= 100) render = static_cast<std::int32_t>(std::lround(v));
        else entryProblem("renderScale " + quoted(*it) + " is not \"automatic\" or a number from " +
                          std::to_string(kRenderScaleMin) + " to 100; using automatic");
    }
    bool ghost = true;
    if (auto it = j.find("showGhost"); it != j.end()) {
        if (it->is_boolean()) ghost = it->get<bool>();
        else entryProblem("showGhost " + quoted(*it) + " is not true/false; using true");
    }
    auto keys = ControlBindings::defaultKeys();
    // A file without this entry gets the default keys silently; only an entry that is present but
    // damaged is logged.
    if (auto it = j.find("keys"); it != j.end()) keys = readKeys(*it);
    auto pads = ControlBindings::defaultPads();
    if (auto it = j.find("controller"); it != j.end()) pads = readPads(*it);
    // Nothing below can reject the text any more, so the new values replace the old ones together.
    musicVolume = music;
    effectsVolume = effects;
    fullscreen = full;
    showFrameRate = fps;
    showGhost = ghost;
    drivingButtons = buttons;
    uiScale = scale;
    renderScale = render;
    ControlBindings::keys = keys;
    ControlBindings::pads = std::move(pads);
    return true;
}

// Returns true only when a file was read and accepted. A missing file is normal and gives the
// defaults without a log line; a damaged one gives them with a reason.
bool GameSettings::load() {
    resetToDefaults();
    const std::string path = filePath();
    if (!zw::fileExists(path)) return false;
    std::string text, error, why;
    // The reason comes from the failed read here or from fromText() in the next branch, and both
    // end in the same log line.
    if (!zw::readFile(path, text, &error, kMaxBytes)) why = error;
    else if (fromText(text, why)) return true;
    resetToDefaults();
    zw::log("Settings: " + path + " is damaged (" + why + "); using the defaults");
    return false;
}

// A failure is shown to the player as well as returned, so callers need not report it again.
bool GameSettings::save() {
    std::string error;
    if (zw::writeFileAtomic(filePath(), toText(), &error)) return true;
    zw::App::notify("The settings could not be saved (" + error + ")");
    return false;
}

// Automatic leaves MOBILE_CONTROL at whatever value it already has.
void GameSettings::applyDrivingButtons() {
    if (drivingButtons == DrivingButtons::On) PlayerInfo::MOBILE_CONTROL = true;
    else if (drivingButtons == DrivingButtons::Off) PlayerInfo::MOBILE_CONTROL = false;
}

// The setting is a percentage and the canvas takes a factor, so 125 becomes 1.25.
void GameSettings::applyUiScale() { zw::Canvas::uiScale = static_cast<float>(uiScale) / 100.0f; }

void GameSettings::applyRenderScale() { zw::App::setRenderScale(static_cast<float>(renderScale) / 100.0f); }

void GameSettings::apply() {
    applyUiScale();
    applyRenderScale();
    zw::SoundSource::setGroupVolume(zw::SoundSource::kMusic, musicVolume);
    zw::SoundSource::setGroupVolume(zw::SoundSource::kEffects, effectsVolume);
    applyDrivingButtons();
    // Only ever switches fullscreen on; a false setting leaves the window as it is.
    if (fullscreen) zw::App::setFullscreen(true);
}

void GameSettings::ensureLoaded() {
    static bool loaded = false;
    if (loaded) return;
    // Set before loading, so a missing or damaged file is not tried again on the next call and
    // later calls cannot overwrite changes made since.
    loaded = true;
    load();
    apply();
}
