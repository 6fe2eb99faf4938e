// The options of the `zedway` program (of the player program, not of the game).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zw {

// The largest screen side (--size, a recording's screen): past any display the game is shown
// on, and the largest viewport many GL drivers draw. Software GL accepts 16384 but then spends
// gigabytes and most of a minute on a few frames.
inline constexpr int kMaxScreenSide = 8192;

struct RunOptions {
    std::string dataDir;      // --data-dir: saves and profiles; empty = the per-user default
    std::string assetsDir;    // --assets-dir: build.json, scenes/, templates/; empty = built-in
    std::string scene;        // --scene: the first scene; empty = build number 0
    bool fullscreen = false;  // --fullscreen
    int width = 1280;         // --size WxH: the window, and the screen a headless run lays out for
    int height = 720;
    bool headless = false;    // --headless: no window, no sound, fixed frame time
    float dt = 1.0f / 60.0f;  // --dt: seconds per frame when the frame time is fixed
    bool dtGiven = false;     // a desktop run uses a fixed frame time only when --dt is given
    std::int64_t frames = -1; // --frames: stop after this many frames; -1 = no limit
    std::string playFile;     // --play: automation script; "-" streams steps from stdin
    std::string recordFile;   // --record: every input event with its frame (InputRecording.h)
    std::string replayFile;   // --replay: a recording played back headless
    std::string dumpStateFile;  // --dump-state: state as JSON at exit
    std::string screenshotFile; // --screenshot: PNG of the last frame
    float renderScale = 1;      // --render-scale: the 3D views' size over the window's (HUD at full size)
    bool renderScaleGiven = false; // a browser run follows the screen's pixel ratio unless it is given
    std::string frameStatsFile; // --frame-stats: what the frames drew on average, as JSON at exit
    bool touchUi = false;       // --touch-ui: the phone's layout (engine/ui/TouchLayout.h)
    float pixelRatio = 1;       // --pixel-ratio: pixels per page pixel, for the touch layout's sizes
    struct Insets {
        float left = 0, top = 0, right = 0, bottom = 0;
    } safeInsets;               // --safe-insets: page pixels the screen's cut-outs take from each edge
    bool help = false;          // --help
};

// Parses argv[1..]. False and one line naming the problem in `error` on an unknown option, a
// missing or bad value, or a stray argument. Both "--opt value" and "--opt=value" are accepted.
bool parseCommandLine(const std::vector<std::string>& args, RunOptions& out, std::string& error);

// The usage text printed by --help.
const char* usageText();

} // namespace zw
