// The player's options, kept in <data dir>/settings.json and applied when the game starts:
// music and effects volume, fullscreen, the on-screen driving buttons and the frame-rate
// read-out. A missing file gives the defaults quietly; a damaged one gives them with one log
// line and is replaced at the next save.
#pragma once

#include <cstdint>
#include <string>

enum class DrivingButtons : std::int32_t { Automatic = 0, On = 1, Off = 2 };

class GameSettings {
public:
    GameSettings() = delete;

    static constexpr const char* kFileName = "settings.json";

    static inline float musicVolume = 0.8f;   // 0 … 1
    static inline float effectsVolume = 1.0f; // 0 … 1
    static inline bool fullscreen = false;
    static inline DrivingButtons drivingButtons = DrivingButtons::Automatic;
    static inline bool showFrameRate = false;

    static void resetToDefaults();
    // Reads the file; false (and the defaults) when it is missing or damaged.
    static bool load();
    // Writes the file atomically; false when it could not (the player is told).
    static bool save();
    static std::string filePath();

    // The file's text for the current values, and the values a text holds (false and a reason
    // for anything that is not a complete, valid settings text; the values are then untouched).
    static std::string toText();
    static bool fromText(const std::string& text, std::string& why);

    // On or Off overrides whether the driving buttons show; Automatic leaves the game's choice.
    static void applyDrivingButtons();
};
