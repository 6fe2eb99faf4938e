// The player's options, kept in <data dir>/settings.json and applied when the game starts:
// music and effects volume, fullscreen, the on-screen driving buttons, the frame-rate
// read-out, the UI scale, the 3D view's scale and the controls (ControlBindings). A missing file gives the defaults
// quietly; a damaged one gives them with one log line and is replaced at the next save. The UI
// scale and the controls came later: a file without them has the defaults for them, and a bad
// entry among them falls back to its own default with one log line, the rest of the file kept.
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
    static inline bool showGhost = true; // the ghost of the level's best run in a race
    // The HUD and the menus at this many percent of their size, kUiScaleMin … kUiScaleMax.
    static constexpr std::int32_t kUiScaleMin = 90;
    static constexpr std::int32_t kUiScaleMax = 130;
    static constexpr std::int32_t kUiScaleDefault = 100;
    static inline std::int32_t uiScale = kUiScaleDefault;
    // The 3D view at this many percent of the screen's pixels, kRenderScaleMin … 100; 0 leaves it
    // to the program (the screen's pixel ratio up to what the frame rate allows in a browser).
    static constexpr std::int32_t kRenderScaleAutomatic = 0;
    static constexpr std::int32_t kRenderScaleMin = 25;
    static inline std::int32_t renderScale = kRenderScaleAutomatic;

    static void resetToDefaults();
    // Reads the file; false (and the defaults) when it is missing or damaged.
    static bool load();
    // Writes the file atomically; false when it could not (the player is told).
    static bool save();
    static std::string filePath();

    // The file's text for the current values, and the values a text holds (false and a reason
    // for anything that is not a complete, valid settings text; the values are then untouched).
    // A bad UI scale or control entry is no reason: it takes its default, and is logged.
    static std::string toText();
    static bool fromText(const std::string& text, std::string& why);

    // On or Off overrides whether the driving buttons show; Automatic leaves the game's choice.
    static void applyDrivingButtons();
    // The UI scale to every canvas.
    static void applyUiScale();
    // The 3D view's scale to the program around the game.
    static void applyRenderScale();
    // Volumes to the two sound groups, the driving buttons, the UI scale, and fullscreen when it
    // is on (off leaves the window as the command line opened it).
    static void apply();
    // Loads and applies the file once per run; later calls do nothing.
    static void ensureLoaded();
};
