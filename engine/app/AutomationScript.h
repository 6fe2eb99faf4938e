// Automation scripts (`zedway --play SCRIPT.json`): a list of steps, each finishing before the
// next starts. The format is described in docs/automation.md.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "engine/app/StateDump.h"
#include "engine/input/InputBackend.h"
#include "engine/input/Key.h"
#include "engine/math/Vec2.h"

namespace zw {

struct ScriptStep {
    enum class Action { Hold, Release, Wait, Click, Press, Tap, WaitScene, Screenshot, End, Type, Pad, Query };
    Action action = Action::Wait;
    std::vector<Key> keys;     // Hold, Release
    struct PadControl {
        bool axis = false;        // an axis (else a button)
        std::uint8_t index = 0;   // PadButton or PadAxis
        float value = 0;          // button: 1 down, 0 up; axis: its position
    };
    std::vector<PadControl> pad; // Pad: the controller's buttons and axes to set
    std::string target;        // Click/Press: object name; WaitScene: scene name; Screenshot: file; Type: the text
    Vec2 point;                // Tap: pixels, y from the bottom
    std::int64_t frames = -1;  // Hold/Press/Tap: how long; Release/Wait: frames to wait
    std::int64_t within = -1;  // Click/Press/WaitScene: frames to wait for the object or scene
    StateQuery query;          // Query: what to report

    // "waitScene \"Menu\" within 600 frames", for messages.
    std::string describe() const;
};

struct AutomationScript {
    std::vector<ScriptStep> steps;
};

// Steps that wait for something give up after this many frames unless "within" says otherwise.
inline constexpr std::int64_t kDefaultFindWithin = 60;    // click, press: the UI object
inline constexpr std::int64_t kDefaultSceneWithin = 600;  // waitScene

// Scripts are written by hand or by a tool; nothing near this size is one.
inline constexpr std::size_t kMaxScriptBytes = 16u * 1024 * 1024;
// One streamed step (`--play -`): a step is a short line, so a longer one is refused before it
// can fill the memory.
inline constexpr std::size_t kMaxStepLineBytes = 1024u * 1024;

// False and one line in `error` (naming the step by number) when the text is not a valid script.
bool parseScript(const std::string& jsonText, AutomationScript& out, std::string& error);
// Reads and parses a script file; errors start with the file's path.
bool loadScript(const std::string& path, AutomationScript& out, std::string& error);

// Steps that another program writes while the run goes on (`--play -`): one step per line, each
// the JSON of a script step; blank lines are skipped. Reading blocks until a line comes.
class StepStream {
public:
    enum class Next { Step, End, Bad };
    // `name` starts error messages ("stdin: line 3: ...").
    explicit StepStream(std::istream& in, std::string name = "stdin") : in_(in), name_(std::move(name)) {}
    // Step: `out` is the next step. End: the stream is closed. Bad: `error` says which line is
    // not a step, and why.
    Next next(ScriptStep& out, std::string& error);

private:
    std::istream& in_;
    std::string name_;
    std::size_t line_ = 0;
};

} // namespace zw
