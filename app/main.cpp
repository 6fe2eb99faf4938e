// zedway: the game's program. A desktop window by default; `--headless` for runs without one;
// `--play` for automated play. Exit status: 0 done, 1 a failed run (script step, no window,
// screenshot), 2 a bad command line or bad assets.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/app/CommandLine.h"
#include "engine/app/DesktopRunner.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/InputRecording.h"
#include "engine/app/MergedInputBackend.h"
#include "engine/app/ScriptPlayer.h"
#include "engine/app/StateDump.h"
#include "engine/app/UiLocator.h"
#include "engine/app/WorldAssembly.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInputBackend.h"
#include "engine/input/sdl/SdlInputBackend.h"
#include "engine/io/App.h"
#include "engine/io/DataFolderLock.h"
#include "engine/io/Files.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/register.h"

namespace {

// The frames' averages as one JSON object: fragments the 3D view wrote per frame, those over its
// pixels (the overdraw: 1 is every pixel shaded once), triangles, batches and objects drawn, and
// how often the static scenery was merged anew.
bool writeFrameStats(const std::string& path, const zw::RenderSystem& render, std::string& error) {
    const zw::RenderSystem::Totals& t = render.totals();
    const double frames = t.frames ? static_cast<double>(t.frames) : 1.0;
    const double counted = t.countedFrames ? static_cast<double>(t.countedFrames) : 1.0;
    char text[512];
    std::snprintf(text, sizeof text,
                  "{\"frames\": %llu, \"render_scale\": %.3f, \"fragments_per_frame\": %.0f, \"overdraw\": %.3f, "
                  "\"triangles_per_frame\": %.0f, \"batches_per_frame\": %.1f, \"drawn_per_frame\": %.1f, \"static_merges\": %llu}\n",
                  static_cast<unsigned long long>(t.frames), render.renderScale(), t.fragments / counted,
                  t.viewPixels > 0 ? t.fragments / t.viewPixels : 0.0, t.triangles / frames, t.batches / frames,
                  t.drawn / frames, static_cast<unsigned long long>(render.staticScenery().rebuilds()));
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f || std::fputs(text, f) < 0) {
        if (f) std::fclose(f);
        error = path + ": cannot write the file";
        return false;
    }
    std::fclose(f);
    return true;
}


using namespace zw;

// Exit statuses.
constexpr int kOk = 0;
constexpr int kRunFailed = 1;
constexpr int kBadInput = 2;

int problem(int status, const std::string& line) {
    std::cerr << "zedway: " << line << "\n";
    return status;
}

// Stops the run when a scene switch fails on a bad scene file (bad assets, status 2). A switch
// to a scene that is not there is logged by the scene manager and the game stays where it is.
class SceneErrorWatch final : public FrameDriver {
public:
    explicit SceneErrorWatch(FrameDriver* inner) : inner_(inner) {}
    bool beforeFrame(World& w) override { return !inner_ || inner_->beforeFrame(w); }
    bool afterFrame(World& w) override {
        const SceneManager& scenes = SceneManager::of(w);
        const std::string& err = scenes.lastError();
        if (!err.empty() && !scenes.lastErrorIsMissingScene()) {
            error = err;
            return false;
        }
        return !inner_ || inner_->afterFrame(w);
    }
    std::string error;

private:
    FrameDriver* inner_;
};

int run(const RunOptions& o) {
    if (o.headless && !o.screenshotFile.empty())
        return problem(kBadInput, "--screenshot needs a window, and --headless has none");

    AutomationScript script;
    std::string err;
    // `--play -`: another program writes the steps to our stdin as the run goes on.
    std::unique_ptr<StepStream> stepStream;
    if (o.playFile == "-") stepStream = std::make_unique<StepStream>(std::cin);
    else if (!o.playFile.empty() && !loadScript(o.playFile, script, err)) return problem(kBadInput, err);
    InputRecording replay;
    if (!o.replayFile.empty() && !loadRecording(o.replayFile, replay, err)) return problem(kBadInput, err);

    const std::string assets = o.assetsDir.empty() ? std::string(ZEDWAY_DEFAULT_ASSETS_DIR) : o.assetsDir;
    if (!std::filesystem::is_directory(assets)) return problem(kBadInput, "no assets folder at " + assets);
    Assets::setRoot(assets);
#ifdef ZEDWAY_MESH_CACHE_DIR
    Mesh::setBinaryCache(ZEDWAY_MESH_CACHE_DIR); // by content, so right for any assets folder
#endif
    if (!o.dataDir.empty()) App::setDataDir(o.dataDir);
    // One run per data folder: each run saves its whole progress, so a second one would silently
    // throw away what the first saved. Taken before any scene loads, and declared before the world
    // so that it is still held while the world saves on its way down.
    DataFolderLock dataLock;
    std::string lockWhy;
    switch (dataLock.take(App::dataDir(), &lockWhy)) {
    case DataFolderLock::Outcome::Held:
        // Nothing else of ours writes here now, so temp files of gone processes are saves killed
        // halfway.
        for (const std::string& name : removeStaleTempFiles(App::dataDir()))
            log("Data folder: removed \"" + printableName(name) + "\", left by a save that was cut short");
        break;
    case DataFolderLock::Outcome::HeldElsewhere:
#ifdef __EMSCRIPTEN__
        // The page says so too, and does not store this tab's saves.
        App::notify("Progress will not be saved: the game is open in another tab");
        break;
#else
        return problem(kRunFailed, "the game is already running with the data folder \"" +
                                       printableName(App::dataDir()) +
                                       "\"; close that one first, or give this run its own --data-dir");
#endif
    case DataFolderLock::Outcome::NotLocked:
        if (!lockWhy.empty()) log(lockWhy);
        break;
    }
    // Said now, once, and on screen at the start; each save that then fails says so again.
    if (const std::string why = App::dataDirProblem(); !why.empty()) App::notify("Progress will not be saved: " + why);
    if (o.headless) {
        // Nothing leaves a headless run; the game still hears that the link was not opened.
        App::setLinkOpener([](const std::string& url) {
            log("headless run: not opening " + url);
            return false;
        });
    }
    registerEngineTypes(TypeRegistry::global());
    registerGameTypes(TypeRegistry::global());

    // The window (and its GL context) outlives the world, whose renderer needs the context.
    DesktopRunner desktop;
    if (!o.headless) {
        WindowOptions wo;
        wo.fullscreen = o.fullscreen;
        wo.width = o.width;
        wo.height = o.height;
        if (!desktop.open(wo, err)) {
            if (!DesktopRunner::displayAvailable())
                return problem(kRunFailed, err + "; run with --headless, or under xvfb-run to get a window");
            return problem(kRunFailed, err + " (try --headless)");
        }
    }

    // After the window: SDL's own handlers would turn these into a closed window anyway.
    App::quitOnTerminationSignals();

    // Input: the script's keys, the window's, or none. Window events still arrive while a
    // script plays, so closing or resizing the window works.
    ScriptedInputBackend* scripted = nullptr;
    std::unique_ptr<InputBackend> backend;
    if (!o.playFile.empty()) {
        auto s = std::make_unique<ScriptedInputBackend>();
        scripted = s.get();
        if (o.headless) {
            backend = std::move(s);
        } else {
            auto windowEvents = std::make_unique<SdlInputBackend>(desktop.window());
            windowEvents->setWindowEventsOnly(true);
            windowEvents->setOnQuit([] { App::quit(); });
            auto merged = std::make_unique<MergedInputBackend>();
            merged->add(std::move(windowEvents));
            merged->add(std::move(s));
            backend = std::move(merged);
        }
    } else if (!o.replayFile.empty()) {
        backend = std::make_unique<ReplayBackend>(replay);
    } else if (!o.headless) {
        auto sdl = std::make_unique<SdlInputBackend>(desktop.window());
        sdl->setOnQuit([] { App::quit(); });
        backend = std::move(sdl);
    }
    RecordingBackend* recorder = nullptr;
    if (!o.recordFile.empty()) {
        auto rec = RecordingBackend::open(o.recordFile, std::move(backend), err);
        if (!rec) return problem(kRunFailed, err);
        recorder = rec.get();
        backend = std::move(rec);
    }

    WorldOptions wo;
    wo.assetsDir = assets;
    wo.input = std::move(backend);
    wo.headless = o.headless;
    wo.width = o.width; // a headless run lays its UI out for this screen
    wo.height = o.height;
    wo.renderScale = o.renderScale;
    if (!o.headless) {
        int w = 0, h = 0;
        desktop.drawableSize(w, h);
        if (w > 0 && h > 0) wo.width = w, wo.height = h;
    }
    // A replay lays the UI out on the recorded screen, so recorded clicks land where they did.
    if (!o.replayFile.empty()) {
        wo.width = static_cast<int>(replay.header.screen.x);
        wo.height = static_cast<int>(replay.header.screen.y);
    }
    const int screenWidth = wo.width, screenHeight = wo.height;
    GameWorld game(std::move(wo));
    // A bad collision matrix is bad assets; a renderer that cannot start is a failed run.
    if (!game.ok()) return problem(game.rendererFailed() ? kRunFailed : kBadInput, game.error());
    World& world = game.world();
    desktop.setOnResize([&game](int w, int h) { game.resize(w, h); });

    SceneManager& scenes = game.scenes();
    if (!scenes.loadBuildList(&err)) return problem(kBadInput, err);
    std::string first = o.replayFile.empty() ? o.scene : replay.header.scene;
    if (first.empty()) {
        if (scenes.buildList().empty()) return problem(kBadInput, "build.json lists no scenes");
        first = scenes.buildList().front();
    }
    if (!scenes.loadNow(world, first, &err)) return problem(kBadInput, err);

    // Screenshots need the GL renderer; headless script steps log and skip.
    Screenshotter shoot;
    RenderSystem& render = game.render();
    if (!o.headless)
        shoot = [&render](World&, const std::string& path, std::string& error) { return render.screenshot(path, error); };
    std::unique_ptr<ScriptPlayer> player;
    if (scripted) {
        player = std::make_unique<ScriptPlayer>(std::move(script), *scripted, uiLocator(), shoot);
        player->setStopWhenDone(o.headless);
        player->setStepStream(stepStream.get());
    }
    SceneErrorWatch watch(player.get());

    RunLimits limits;
    limits.frames = o.frames;
    limits.fixedDt = (o.headless || o.dtGiven) ? o.dt : 0;
    if (!o.replayFile.empty()) {
        limits.fixedDt = replay.header.dt;
        limits.frames = o.frames >= 0 ? std::min(o.frames, replay.frames) : replay.frames;
    }
    if (recorder) recorder->header() = RecordingHeader{first, limits.fixedDt, {float(screenWidth), float(screenHeight)}};
    // What is said and written once the run stops, and the exit status.
    auto finish = [&](const RunResult& result) {
        // However the run stopped, the game keeps what it must before anything else is said.
        world.announceQuit();
        if (recorder && !recorder->finish(result.frames, err)) return problem(kRunFailed, err);
        if (!watch.error.empty()) {
            // The scene manager has usually logged it already; one line is enough.
            const auto lines = Log::lines();
            if (lines.empty() || lines.back() != watch.error) return problem(kBadInput, watch.error);
            return kBadInput;
        }

        int status = kOk;
        if (!o.screenshotFile.empty() && !render.screenshot(o.screenshotFile, err))
            status = problem(kRunFailed, "--screenshot: " + err);
        if (!o.frameStatsFile.empty() && !writeFrameStats(o.frameStatsFile, render, err))
            status = problem(kRunFailed, "--frame-stats: " + err);
        if (!o.dumpStateFile.empty() && !writeStateDump(o.dumpStateFile, world, TypeRegistry::global(), err))
            status = problem(kRunFailed, err);
        if (player) {
            if (player->status() == ScriptPlayer::Status::Failed && player->failedOnInput()) {
                status = problem(kBadInput, player->failure());
            } else if (player->status() == ScriptPlayer::Status::Failed) {
                status = problem(kRunFailed, "play: " + player->failure());
            } else if (player->status() == ScriptPlayer::Status::Running) {
                const char* why = result.stop == RunResult::Stop::FrameLimit ? "the frame limit" : "quitting";
                status = problem(kRunFailed, "play: " + std::string(why) + " stopped the script after " +
                                                 std::to_string(result.frames) + " frames, at " + player->where());
            }
        }
        return status;
    };
#ifdef __EMSCRIPTEN__
    // The page's loop runs the frames from here; this call does not come back.
    if (!o.headless) {
        desktop.runInBrowser(world, &watch, limits, finish);
        return kOk;
    }
#endif
    return finish(o.headless ? HeadlessRunner().run(world, &watch, limits) : desktop.run(world, &watch, limits));
}

int startAndRun(const std::vector<std::string>& args) {
    zw::RunOptions options;
    std::string error;
    if (!zw::parseCommandLine(args, options, error)) return problem(kBadInput, error);
    if (options.help) {
        std::cout << zw::usageText();
        return kOk;
    }
    return run(options);
}

} // namespace

int main(int argc, char** argv) {
    const int status = startAndRun(std::vector<std::string>(argv + 1, argv + argc));
#ifdef __EMSCRIPTEN__
    // Reached in a browser only when the game stopped before its first frame; the page says why.
    EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, status);
#endif
    return status;
}
