// Automation scripts (`zedway --play SCRIPT.json`): a list of steps, each finishing before the
// next starts. The format is described in docs/automation.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/input/Key.h"
#include "engine/math/Vec2.h"

namespace zw {

struct ScriptStep {
    enum class Action { Hold, Release, Wait, Click, Press, Tap, WaitScene, Screenshot, End, Pad };
    Action action = Action::Wait;
    std::vector<Key> keys;     // Hold, Release
    struct PadControl {
        bool axis = false;        // an axis (else a button)
        std::uint8_t index = 0;   // PadButton or PadAxis
        float value = 0;          // button: 1 down, 0 up; axis: its position
    };
    std::vector<PadControl> pad; // Pad: the controller's buttons and axes to set
    std::string target;        // Click/Press: object name; WaitScene: scene name; Screenshot: file
    Vec2 point;                // Tap: pixels, y from the bottom
    std::int64_t frames = -1;  // Hold/Press/Tap: how long; Release/Wait: frames to wait
    std::int64_t within = -1;  // Click/Press/WaitScene: frames to wait for the object or scene

    // "waitScene \"Menu\" within 600 frames", for messages.
    std::string describe() const;
};

struct AutomationScript {
    std::vector<ScriptStep> steps;
};

// Steps that wait for something give up after this many frames unless "within" says otherwise.
inline constexpr std::int64_t kDefaultFindWithin = 60;    // click, press: the UI object
inline constexpr std::int64_t kDefaultSceneWithin = 600;  // waitScene

// False and one line in `error` (naming the step by number) when the text is not a valid script.
bool parseScript(const std::string& jsonText, AutomationScript& out, std::string& error);
// Reads and parses a script file; errors start with the file's path.
bool loadScript(const std::string& path, AutomationScript& out, std::string& error);

} // namespace zw
