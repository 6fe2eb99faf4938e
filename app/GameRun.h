// GameRun: one run of the zedway program, from its options to its exit status, as the steps it
// takes in order (run() lists them). Exit status: 0 done, 1 a failed run (script step, no window,
// screenshot), 2 a bad command line or bad assets.
#pragma once

#include <memory>
#include <string>

#include "app/SceneErrorWatch.h"
#include "engine/app/AutomationScript.h"
#include "engine/app/CommandLine.h"
#include "engine/app/DesktopRunner.h"
#include "engine/app/InputRecording.h"
#include "engine/app/Runner.h"
#include "engine/app/ScriptPlayer.h"
#include "engine/app/WorldAssembly.h"
#include "engine/io/DataFolderLock.h"

namespace zw {

class ScriptedInputBackend;

// Exit statuses.
constexpr int kOk = 0;
constexpr int kRunFailed = 1;
constexpr int kBadInput = 2;

// Says `line` on stderr as the program's one line about a problem, and gives `status` back.
int problem(int status, const std::string& line);

class GameRun {
public:
    explicit GameRun(const RunOptions& options) : o_(options) {}
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The exit status. A browser run with a window hands its frames to the page and does not
    // come back.
    int run();

private:
    // Says the line and keeps its status for run() to return; false.
    bool stop(int status, const std::string& line);

    // ---- the steps of run(), in its order; false: the run stops with status_ -----------------
    bool refuseScreenshotWithoutWindow();
    bool readScriptAndRecording();
    bool findAssets();
    bool lockDataFolder();
    void removeTempFilesOfCutSaves();
    void sayIfProgressWillNotBeSaved();
    void keepLinksInHeadlessRun();
    static void registerTypes();
    bool openWindow();
    bool makeInput();
    std::unique_ptr<InputBackend> scriptInput();
    std::unique_ptr<InputBackend> windowInput();
    bool recordInput();
    bool makeWorld();
    WorldOptions worldOptions();
    bool loadFirstScene();
    void makeScriptPlayer();
    Screenshotter screenshotter();
    void setFrameLimits();
    void describeRecording();
    RunResult runUntilStopped();
#ifdef __EMSCRIPTEN__
    void runInBrowser();
#endif

    // ---- the steps of finish(): what is said and written once the run stops ------------------
    int finish(const RunResult& result);
    bool finishRecording(const RunResult& result);
    int reportSceneError() const;
    bool writeLastFrame();
    bool writeFrameStatsFile();
    bool writeStateDumpFile();
    int reportScript(const RunResult& result) const;

    World& world() {
        return game_->world();
    }

    // Declared in the order each must outlive the next.
    const RunOptions& o_;
    int status_ = kOk;
    std::string err_; // the last step's error line
    AutomationScript script_;
    // `--play -`: another program writes the steps to our stdin as the run goes on.
    std::unique_ptr<StepStream> stepStream_;
    InputRecording replay_;
    std::string assets_;
    // Declared before the world so that it is still held while the world saves on its way down.
    DataFolderLock dataLock_;
    // The window (and its GL context) outlives the world, whose renderer needs the context.
    DesktopRunner desktop_;
    ScriptedInputBackend* scripted_ = nullptr; // inside backend_, then inside the world
    RecordingBackend* recorder_ = nullptr;     // likewise
    std::unique_ptr<InputBackend> backend_;    // until the world takes it
    int screenWidth_ = 0, screenHeight_ = 0;   // the screen the world lays its UI out for
    std::unique_ptr<GameWorld> game_;
    std::string firstScene_;
    std::unique_ptr<ScriptPlayer> player_;
    SceneErrorWatch watch_;
    RunLimits limits_;
};

} // namespace zw
