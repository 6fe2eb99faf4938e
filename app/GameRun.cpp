#include "app/GameRun.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/MergedInputBackend.h"
#include "engine/app/StateDump.h"
#include "engine/app/UiLocator.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/scripted/ScriptedInputBackend.h"
#include "engine/input/sdl/SdlInputBackend.h"
#include "engine/io/App.h"
#include "engine/io/Files.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TouchLayout.h"
#include "game/register.h"

namespace zw {

int problem(int status, const std::string& line) {
    std::cerr << "zedway: " << line << "\n";
    return status;
}

bool GameRun::stop(int status, const std::string& line) {
    status_ = problem(status, line);
    return false;
}

int GameRun::run() {
    if (!refuseScreenshotWithoutWindow() || !readScriptAndRecording() || !findAssets() || !lockDataFolder())
        return status_;
    sayIfProgressWillNotBeSaved();
    keepLinksInHeadlessRun();
    registerTypes();
    if (!openWindow()) return status_;
    // After the window: SDL's own handlers would turn these into a closed window anyway.
    App::quitOnTerminationSignals();
    if (!makeInput() || !makeWorld() || !loadFirstScene()) return status_;
    makeScriptPlayer();
    setFrameLimits();
    describeRecording();
#ifdef __EMSCRIPTEN__
    if (!o_.headless) {
        runInBrowser();
        return kOk;
    }
#endif
    return finish(runUntilStopped());
}

// ---- the steps of run(), in its order ----------------------------------------------------------

bool GameRun::refuseScreenshotWithoutWindow() {
    if (o_.headless && !o_.screenshotFile.empty())
        return stop(kBadInput, "--screenshot needs a window, and --headless has none");
    return true;
}

bool GameRun::readScriptAndRecording() {
    if (o_.playFile == "-")
        stepStream_ = std::make_unique<StepStream>(std::cin);
    else if (!o_.playFile.empty() && !loadScript(o_.playFile, script_, err_))
        return stop(kBadInput, err_);
    if (!o_.replayFile.empty() && !loadRecording(o_.replayFile, replay_, err_)) return stop(kBadInput, err_);
    return true;
}

bool GameRun::findAssets() {
    assets_ = o_.assetsDir.empty() ? std::string(ZEDWAY_DEFAULT_ASSETS_DIR) : o_.assetsDir;
    std::error_code noFolder; // a name too long to look up is no folder either, not an abort
    if (!std::filesystem::is_directory(assets_, noFolder))
        return stop(kBadInput, "no assets folder at " + printablePath(assets_));
    Assets::setRoot(assets_);
#ifdef ZEDWAY_MESH_CACHE_DIR
    Mesh::setBinaryCache(ZEDWAY_MESH_CACHE_DIR); // by content, so right for any assets folder
    Texture::setBinaryCache(ZEDWAY_MESH_CACHE_DIR);
#endif
    if (!o_.dataDir.empty()) App::setDataDir(o_.dataDir);
    return true;
}

// One run per data folder: each run saves its whole progress, so a second one would silently
// throw away what the first saved. Taken before any scene loads, and held until the world has
// saved on its way down (see dataLock_).
bool GameRun::lockDataFolder() {
    std::string lockWhy;
    switch (dataLock_.take(App::dataDir(), &lockWhy)) {
    case DataFolderLock::Outcome::Held:
        removeTempFilesOfCutSaves();
        break;
    case DataFolderLock::Outcome::HeldElsewhere:
#ifdef __EMSCRIPTEN__
        // The page says so too, and does not store this tab's saves.
        App::notify("Progress will not be saved: the game is open in another tab");
        break;
#else
        return stop(kRunFailed, "the game is already running with the data folder \"" +
                                    printableName(App::dataDir()) +
                                    "\"; close that one first, or give this run its own --data-dir");
#endif
    case DataFolderLock::Outcome::NotLocked:
        if (!lockWhy.empty()) log(lockWhy);
        break;
    }
    return true;
}

// Nothing else of ours writes to the data folder now, so temp files of gone processes are saves
// killed halfway.
void GameRun::removeTempFilesOfCutSaves() {
    for (const std::string& name : removeStaleTempFiles(App::dataDir()))
        log("Data folder: removed \"" + printableName(name) + "\", left by a save that was cut short");
}

// Said now, once, and on screen at the start; each save that then fails says so again.
void GameRun::sayIfProgressWillNotBeSaved() {
    if (const std::string why = App::dataDirProblem(); !why.empty())
        App::notify("Progress will not be saved: " + why);
}

// Nothing leaves a headless run; the game still hears that the link was not opened.
void GameRun::keepLinksInHeadlessRun() {
    if (!o_.headless) return;
    App::setLinkOpener([](const std::string& url) {
        log("headless run: not opening " + url);
        return false;
    });
}

void GameRun::registerTypes() {
    registerEngineTypes(TypeRegistry::global());
    registerGameTypes(TypeRegistry::global());
}

bool GameRun::openWindow() {
    if (o_.headless) return true;
    WindowOptions wo;
    wo.fullscreen = o_.fullscreen;
    wo.width = o_.width;
    wo.height = o_.height;
    if (desktop_.open(wo, err_)) return true;
    if (desktop_.sizeRefused()) return stop(kBadInput, err_);
    if (!DesktopRunner::displayAvailable())
        return stop(kRunFailed, err_ + "; run with --headless, or under xvfb-run to get a window");
    return stop(kRunFailed, err_ + " (try --headless)");
}

// Input: the script's keys, the recording's, the window's, or none; each input event recorded
// when asked.
bool GameRun::makeInput() {
    if (!o_.playFile.empty())
        backend_ = scriptInput();
    else if (!o_.replayFile.empty())
        backend_ = std::make_unique<ReplayBackend>(replay_);
    else if (!o_.headless)
        backend_ = windowInput();
    return recordInput();
}

// Window events still arrive while a script plays, so closing or resizing the window works.
std::unique_ptr<InputBackend> GameRun::scriptInput() {
    auto s = std::make_unique<ScriptedInputBackend>();
    scripted_ = s.get();
    if (o_.headless) return s;
    auto windowEvents = std::make_unique<SdlInputBackend>(desktop_.window());
    windowEvents->setWindowEventsOnly(true);
    windowEvents->setOnQuit([] { App::quit(); });
    auto merged = std::make_unique<MergedInputBackend>();
    merged->add(std::move(windowEvents));
    merged->add(std::move(s));
    return merged;
}

std::unique_ptr<InputBackend> GameRun::windowInput() {
    auto sdl = std::make_unique<SdlInputBackend>(desktop_.window());
    sdl->setOnQuit([] { App::quit(); });
    return sdl;
}

bool GameRun::recordInput() {
    if (o_.recordFile.empty()) return true;
    auto rec = RecordingBackend::open(o_.recordFile, std::move(backend_), err_);
    if (!rec) return stop(kRunFailed, err_);
    recorder_ = rec.get();
    backend_ = std::move(rec);
    return true;
}

bool GameRun::makeWorld() {
    // Before the first scene: what it lays out under the touch layout is placed as it comes on.
    const auto& in = o_.safeInsets;
    TouchLayout::set(o_.touchUi, o_.pixelRatio, {in.left, in.top, in.right, in.bottom});
    WorldOptions wo = worldOptions();
    screenWidth_ = wo.width;
    screenHeight_ = wo.height;
    game_ = std::make_unique<GameWorld>(std::move(wo));
    // A bad collision matrix is bad assets; a renderer that cannot start is a failed run.
    if (!game_->ok()) return stop(game_->rendererFailed() ? kRunFailed : kBadInput, game_->error());
    desktop_.setOnResize([this](int w, int h) { game_->resize(w, h); });
#ifdef __EMSCRIPTEN__
    // A phone's browser has three or more device pixels per page pixel; shading all of them
    // held a race in SwiftShader far below 30 frames a second (see README, the browser).
    constexpr float kBrowserPixelRatioCap = 1.0f;
    desktop_.setAutomaticRenderScale(o_.renderScale, o_.renderScaleGiven ? 0.0f : kBrowserPixelRatioCap);
#else
    desktop_.setAutomaticRenderScale(o_.renderScale);
#endif
    return true;
}

WorldOptions GameRun::worldOptions() {
    WorldOptions wo;
    wo.assetsDir = assets_;
    wo.input = std::move(backend_);
    wo.headless = o_.headless;
    wo.width = o_.width; // a headless run lays its UI out for this screen
    wo.height = o_.height;
    wo.renderScale = o_.renderScale;
    if (!o_.headless) {
        int w = 0, h = 0;
        desktop_.drawableSize(w, h);
        if (w > 0 && h > 0) wo.width = w, wo.height = h;
    }
    // A replay lays the UI out on the recorded screen, so recorded clicks land where they did.
    if (!o_.replayFile.empty()) {
        wo.width = static_cast<int>(replay_.header.screen.x);
        wo.height = static_cast<int>(replay_.header.screen.y);
    }
    return wo;
}

bool GameRun::loadFirstScene() {
    SceneManager& scenes = game_->scenes();
    if (!scenes.loadBuildList(&err_)) return stop(kBadInput, err_);
    firstScene_ = o_.replayFile.empty() ? o_.scene : replay_.header.scene;
    if (firstScene_.empty()) {
        if (scenes.buildList().empty()) return stop(kBadInput, "build.json lists no scenes");
        firstScene_ = scenes.buildList().front();
    }
    if (!scenes.loadNow(world(), firstScene_, &err_)) return stop(kBadInput, err_);
    return true;
}

void GameRun::makeScriptPlayer() {
    if (scripted_) {
        player_ =
            std::make_unique<ScriptPlayer>(std::move(script_), *scripted_, uiLocator(), screenshotter());
        player_->setStopWhenDone(o_.headless);
        player_->setStepStream(stepStream_.get());
    }
    watch_.watchOver(player_.get());
}

// Screenshots need the GL renderer; headless script steps log and skip.
Screenshotter GameRun::screenshotter() {
    if (o_.headless) return {};
    RenderSystem& render = game_->render();
    return [&render](World&, const std::string& path, std::string& error) {
        return render.screenshot(path, error);
    };
}

void GameRun::setFrameLimits() {
    limits_.frames = o_.frames;
    limits_.fixedDt = (o_.headless || o_.dtGiven) ? o_.dt : 0;
    if (!o_.replayFile.empty()) {
        limits_.fixedDt = replay_.header.dt;
        limits_.frames = o_.frames >= 0 ? std::min(o_.frames, replay_.frames) : replay_.frames;
    }
}

void GameRun::describeRecording() {
    if (recorder_)
        recorder_->header() =
            RecordingHeader{firstScene_, limits_.fixedDt, {float(screenWidth_), float(screenHeight_)}};
}

RunResult GameRun::runUntilStopped() {
    return o_.headless ? HeadlessRunner().run(world(), &watch_, limits_)
                       : desktop_.run(world(), &watch_, limits_);
}

#ifdef __EMSCRIPTEN__
// The page's loop runs the frames from here; the call does not come back, and this run stays
// where it is for the loop.
void GameRun::runInBrowser() {
    desktop_.runInBrowser(world(), &watch_, limits_,
                          [this](const RunResult& result) { return finish(result); });
}
#endif

// ---- the steps of finish(), in its order -------------------------------------------------------

int GameRun::finish(const RunResult& result) {
    // However the run stopped, the game keeps what it must before anything else is said.
    world().announceQuit();
    if (!finishRecording(result)) return kRunFailed;
    if (!watch_.error.empty()) return reportSceneError();
    int status = kOk;
    if (!writeLastFrame()) status = kRunFailed;
    if (!writeFrameStatsFile()) status = kRunFailed;
    if (!writeStateDumpFile()) status = kRunFailed;
    if (const int script = reportScript(result); script != kOk) status = script;
    return status;
}

bool GameRun::finishRecording(const RunResult& result) {
    if (recorder_ && !recorder_->finish(result.frames, err_)) return stop(kRunFailed, err_);
    return true;
}

int GameRun::reportSceneError() const {
    // The scene manager has usually logged it already; one line is enough.
    const auto lines = Log::lines();
    if (lines.empty() || lines.back() != watch_.error) return problem(kBadInput, watch_.error);
    return kBadInput;
}

bool GameRun::writeLastFrame() {
    if (!o_.screenshotFile.empty() && !game_->render().screenshot(o_.screenshotFile, err_))
        return stop(kRunFailed, "--screenshot: " + err_);
    return true;
}

// The frames' averages as one JSON object: fragments the 3D view wrote per frame, those over its
// pixels (the overdraw: 1 is every pixel shaded once), triangles, batches and objects drawn, and
// how often the static scenery was merged anew.
bool GameRun::writeFrameStatsFile() {
    if (o_.frameStatsFile.empty()) return true;
    const RenderSystem& render = game_->render();
    const RenderSystem::Totals& t = render.totals();
    const double frames = t.frames ? static_cast<double>(t.frames) : 1.0;
    const double counted = t.countedFrames ? static_cast<double>(t.countedFrames) : 1.0;
    char text[512];
    std::snprintf(text, sizeof text,
                  "{\"frames\": %llu, \"render_scale\": %.3f, \"fragments_per_frame\": %.0f, \"overdraw\": %.3f, "
                  "\"triangles_per_frame\": %.0f, \"batches_per_frame\": %.1f, \"drawn_per_frame\": %.1f, \"static_merges\": %llu}\n",
                  static_cast<unsigned long long>(t.frames), render.renderScale(), t.fragments / counted,
                  t.viewPixels > 0 ? t.fragments / t.viewPixels : 0.0, t.triangles / frames, t.batches / frames,
                  t.drawn / frames, static_cast<unsigned long long>(render.staticScenery().rebuilds()));
    std::FILE* f = std::fopen(o_.frameStatsFile.c_str(), "w");
    const bool written = f && std::fputs(text, f) >= 0;
    if (f) std::fclose(f);
    if (!written) return stop(kRunFailed, "--frame-stats: " + o_.frameStatsFile + ": cannot write the file");
    return true;
}

bool GameRun::writeStateDumpFile() {
    if (!o_.dumpStateFile.empty() && !writeStateDump(o_.dumpStateFile, world(), TypeRegistry::global(), err_))
        return stop(kRunFailed, err_);
    return true;
}

int GameRun::reportScript(const RunResult& result) const {
    if (!player_) return kOk;
    if (player_->status() == ScriptPlayer::Status::Failed && player_->failedOnInput())
        return problem(kBadInput, player_->failure());
    if (player_->status() == ScriptPlayer::Status::Failed)
        return problem(kRunFailed, "play: " + player_->failure());
    if (player_->status() == ScriptPlayer::Status::Running) {
        const char* why = result.stop == RunResult::Stop::FrameLimit ? "the frame limit" : "quitting";
        return problem(kRunFailed, "play: " + std::string(why) + " stopped the script after " +
                                       std::to_string(result.frames) + " frames, at " + player_->where());
    }
    return kOk;
}

} // namespace zw
