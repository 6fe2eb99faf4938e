// App: what the game asks of the program around it — where to keep its files, when to stop, and
// opening a web link.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zw::App {

// ---- data folder ---------------------------------------------------------------------------

// The folder for saves and profiles, without a trailing slash, created if missing. By default
// the per-user prefs folder for "zedway" ($XDG_DATA_HOME/zedway or ~/.local/share/zedway);
// setDataDir() overrides it (the --data-dir option). Set it at start-up, before other threads
// ask for it.
const std::string& dataDir();
// Uses `dir` (created if missing) from now on; an empty `dir` goes back to the default.
void setDataDir(const std::string& dir);
// Empty when the data folder exists and a file can be written in it; otherwise why not, in one
// short phrase. Tries a small file each call, so ask at start-up, not every frame.
std::string dataDirProblem();

// ---- notices -------------------------------------------------------------------------------

// A short line for the player (a save that failed), shown on screen for a few seconds by the
// notice display of the program around the game. Also logged. Any thread.
void notify(const std::string& text);
struct Notice {
    std::string text;
    std::uint64_t serial = 0; // 0: none yet; each notify() counts up
};
Notice lastNotice();

// ---- quitting ------------------------------------------------------------------------------

// Asks the runner to stop after the current frame. Nothing in a browser, where the player
// closes the tab instead.
void quit();
// From now on SIGTERM, SIGINT and SIGHUP ask to quit as quit() does, so a game told to end by
// the system still ends its run properly (and keeps what it must).
void quitOnTerminationSignals();
bool quitRequested();
void clearQuit();

// ---- fullscreen ----------------------------------------------------------------------------
// The game asks for fullscreen or a window; a desktop runner follows between frames (headless
// runs ignore it). Until asked, fullscreenWanted() answers `current`, what the window is.
void setFullscreen(bool on);
bool fullscreenWanted(bool current);

// ---- the 3D view's scale -------------------------------------------------------------------
// The game asks for its 3D view at `scale` (0.25 to 1) of the drawable's size, or with 0 leaves
// it to the runner (the command line's --render-scale; in a browser, the screen's pixel ratio up
// to a cap). A desktop runner follows between frames; headless runs ignore it. 0 until asked.
void setRenderScale(float scale);
float renderScaleWanted();

// ---- links ---------------------------------------------------------------------------------

// True for http:// and https:// links (scheme in any case) with a host, and no spaces or control
// characters anywhere.
bool isOpenableLink(std::string_view url);
// Opens an openable link through the link opener. Anything else is refused: one log line names
// the link, nothing is opened, and the result is false. Also false when the opener fails.
bool openLink(const std::string& url);

// Does the actual opening; true on success. Headless runs and tests install one that records.
using LinkOpener = std::function<bool(const std::string& url)>;
// An empty opener restores the default, which hands the link to the desktop (SDL_OpenURL).
void setLinkOpener(LinkOpener opener);

} // namespace zw::App
