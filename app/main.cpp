// zedway: the game's program. A desktop window by default; `--headless` for runs without one;
// `--play` for automated play. Exit status: 0 done, 1 a failed run (script step, no window,
// screenshot), 2 a bad command line or bad assets.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/app/DesktopRunner.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/MergedInputBackend.h"
#include "engine/app/ScriptPlayer.h"
#include "engine/app/StateDump.h"
#include "engine/app/UiLocator.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInputBackend.h"
#include "engine/input/sdl/SdlInputBackend.h"
#include "engine/io/App.h"

#ifdef ZEDWAY_HAVE_SCENE
#include "engine/scene/SceneManager.h"
#include "engine/scene/register.h"
#endif
#ifdef ZEDWAY_HAVE_PHYSICS
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#if __has_include("engine/physics/register.h")
#include "engine/physics/register.h"
#define ZEDWAY_PHYSICS_REGISTER 1
#endif
#endif
#ifdef ZEDWAY_HAVE_RENDER
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/register.h"
#endif
#ifdef ZEDWAY_HAVE_UI
#include "engine/app/UiBridge.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/register.h"
#endif
#ifdef ZEDWAY_HAVE_SOUND
#include "engine/sound/NullSoundBackend.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/register.h"
#endif
#ifdef ZEDWAY_HAVE_GAME
#include "register.h"
#endif

namespace {

using namespace zw;

// Exit statuses.
constexpr int kOk = 0;
constexpr int kRunFailed = 1;
constexpr int kBadInput = 2;

int problem(int status, const std::string& line) {
    std::cerr << "zedway: " << line << "\n";
    return status;
}

void registerEverything(TypeRegistry& r) {
#ifdef ZEDWAY_HAVE_SCENE
    registerSceneTypes(r);
#endif
#ifdef ZEDWAY_PHYSICS_REGISTER
    registerPhysicsTypes(r);
#endif
#ifdef ZEDWAY_HAVE_RENDER
    registerRenderTypes(r);
#endif
#ifdef ZEDWAY_HAVE_UI
    registerUiTypes(r);
#endif
#ifdef ZEDWAY_HAVE_SOUND
    registerSoundTypes(r);
#endif
#ifdef ZEDWAY_HAVE_GAME
    registerGameTypes(r);
#endif
    (void)r;
}

// Stops the run when a scene switch fails: a bad scene file is bad assets, status 2.
class SceneErrorWatch final : public FrameDriver {
public:
    explicit SceneErrorWatch(FrameDriver* inner) : inner_(inner) {}
    bool beforeFrame(World& w) override { return !inner_ || inner_->beforeFrame(w); }
    bool afterFrame(World& w) override {
#ifdef ZEDWAY_HAVE_SCENE
        const std::string& err = SceneManager::of(w).lastError();
        if (!err.empty()) {
            error = err;
            return false;
        }
#endif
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
    if (!o.playFile.empty() && !loadScript(o.playFile, script, err)) return problem(kBadInput, err);

    const std::string assets = o.assetsDir.empty() ? std::string(ZEDWAY_DEFAULT_ASSETS_DIR) : o.assetsDir;
    if (!std::filesystem::is_directory(assets)) return problem(kBadInput, "no assets folder at " + assets);
    Assets::setRoot(assets);
    if (!o.dataDir.empty()) App::setDataDir(o.dataDir);
    if (o.headless) {
        // Nothing leaves a headless run; the game still hears that the link was not opened.
        App::setLinkOpener([](const std::string& url) {
            log("headless run: not opening " + url);
            return false;
        });
    }
    registerEverything(TypeRegistry::global());

    // The window (and its GL context) outlives the world, whose renderer needs the context.
    DesktopRunner desktop;
    if (!o.headless) {
        WindowOptions wo;
        wo.fullscreen = o.fullscreen;
        if (!desktop.open(wo, err)) return problem(kRunFailed, err + " (try --headless)");
    }

#ifdef ZEDWAY_HAVE_UI
    // Outlives the world: the UI system reads input through it.
    std::unique_ptr<InputUiSource> uiSource;
#endif
    World world;

    // Input comes first, so every later system and component sees this frame's input.
    ScriptedInputBackend* scripted = nullptr;
    std::unique_ptr<InputBackend> backend;
    if (!o.playFile.empty()) {
        auto s = std::make_unique<ScriptedInputBackend>();
        scripted = s.get();
        if (o.headless) {
            backend = std::move(s);
        } else {
            // The script plays; the window still reports being closed or resized.
            auto windowEvents = std::make_unique<SdlInputBackend>(desktop.window());
            windowEvents->setWindowEventsOnly(true);
            windowEvents->setOnQuit([] { App::quit(); });
            auto merged = std::make_unique<MergedInputBackend>();
            merged->add(std::move(windowEvents));
            merged->add(std::move(s));
            backend = std::move(merged);
        }
    } else if (!o.headless) {
        auto sdl = std::make_unique<SdlInputBackend>(desktop.window());
        sdl->setOnQuit([] { App::quit(); });
        backend = std::move(sdl);
    } else {
        backend = std::make_unique<NullInputBackend>();
    }
    Input& input = world.addSystem<Input>(std::move(backend));
    (void)input;

#ifdef ZEDWAY_HAVE_UI
    uiSource = std::make_unique<InputUiSource>(input);
    UiSystem& ui = world.addSystem<UiSystem>(uiSource.get());
#endif
#ifdef ZEDWAY_HAVE_PHYSICS
    auto& physics = world.addSystem<PhysicsWorld>();
    if (const std::string matrix = assets + "/physics.json"; std::filesystem::exists(matrix))
        if (!physics.loadCollisionMatrix(matrix, &err)) return problem(kBadInput, err);
#endif
#ifdef ZEDWAY_HAVE_SOUND
    if (o.headless) {
        world.addSystem<SoundSystem>(std::make_unique<NullSoundBackend>());
    } else {
        std::string why;
        auto device = SoundSystem::openDevice(&why);
        if (!why.empty()) log("no sound: " + why);
        world.addSystem<SoundSystem>(std::move(device));
    }
#endif
#ifdef ZEDWAY_HAVE_RENDER
    RenderSystem* render = nullptr;
    if (o.headless) {
        render = &world.addSystem<RenderSystem>(std::make_unique<NullRenderer>());
    } else {
        int w = 0, h = 0;
        desktop.drawableSize(w, h);
        auto gl = std::make_unique<GlRenderer>(w > 0 ? w : 1280, h > 0 ? h : 720);
        if (!gl->ok()) return problem(kRunFailed, "the renderer cannot start: " + gl->error());
        render = &world.addSystem<RenderSystem>(std::move(gl));
    }
#ifdef ZEDWAY_HAVE_PHYSICS
    // Shadows and dust find the ground through the physics, skipping the caster's own body.
    render->setGroundProbe([&physics](const SceneObject& caster, const Vec3& from, float maxDistance, GroundHit& out) {
        RaycastHit hit;
        if (!physics.raycast(from, Vec3{0, -1, 0}, maxDistance, &hit, kAllLayers, false, caster.getInParent<RigidBody>()))
            return false;
        out.point = hit.point;
        out.normal = hit.normal;
        return true;
    });
#endif
#endif
    desktop.setOnResize([&](int w, int h) {
#ifdef ZEDWAY_HAVE_RENDER
        render->resize(w, h);
#endif
#ifdef ZEDWAY_HAVE_UI
        ui.setScreenSize({static_cast<float>(w), static_cast<float>(h)});
#endif
        (void)w;
        (void)h;
    });

#ifdef ZEDWAY_HAVE_SCENE
    SceneManager& scenes = world.addSystem<SceneManager>(assets);
    scenes.setBlockingBackgroundLoads(o.headless);
    if (!scenes.loadBuildList(&err)) return problem(kBadInput, err);
    std::string first = o.scene;
    if (first.empty()) {
        if (scenes.buildList().empty()) return problem(kBadInput, "build.json lists no scenes");
        first = scenes.buildList().front();
    }
    if (!scenes.loadNow(world, first, &err)) return problem(kBadInput, err);
#else
    if (!o.scene.empty()) return problem(kBadInput, "this build has no scene loading; --scene cannot be used");
#endif

    // Screenshots need the GL renderer; headless script steps log and skip.
    Screenshotter shoot;
#ifdef ZEDWAY_HAVE_RENDER
    if (!o.headless)
        shoot = [render](World&, const std::string& path, std::string& error) { return render->screenshot(path, error); };
#endif
    std::unique_ptr<ScriptPlayer> player;
    if (scripted) {
        player = std::make_unique<ScriptPlayer>(std::move(script), *scripted, uiLocator(), shoot);
        player->setStopWhenDone(o.headless);
    }
    SceneErrorWatch watch(player.get());

    RunLimits limits;
    limits.frames = o.frames;
    limits.fixedDt = (o.headless || o.dtGiven) ? o.dt : 0;
    RunResult result = o.headless ? HeadlessRunner().run(world, &watch, limits) : desktop.run(world, &watch, limits);

    if (!watch.error.empty()) {
        // The scene manager has usually logged it already; one line is enough.
        const auto lines = Log::lines();
        if (lines.empty() || lines.back() != watch.error) return problem(kBadInput, watch.error);
        return kBadInput;
    }

    int status = kOk;
    if (!o.screenshotFile.empty()) {
#ifdef ZEDWAY_HAVE_RENDER
        if (!render->screenshot(o.screenshotFile, err)) status = problem(kRunFailed, "--screenshot: " + err);
#else
        status = problem(kRunFailed, "--screenshot: this build has no renderer");
#endif
    }
    if (!o.dumpStateFile.empty() && !writeStateDump(o.dumpStateFile, world, TypeRegistry::global(), err))
        status = problem(kRunFailed, err);
    if (player) {
        if (player->status() == ScriptPlayer::Status::Failed) {
            status = problem(kRunFailed, "play: " + player->failure());
        } else if (player->status() == ScriptPlayer::Status::Running) {
            const char* why = result.stop == RunResult::Stop::FrameLimit ? "the frame limit" : "quitting";
            status = problem(kRunFailed, "play: " + std::string(why) + " stopped the script after " +
                                             std::to_string(result.frames) + " frames, at " + player->where());
        }
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    zw::RunOptions options;
    std::string error;
    if (!zw::parseCommandLine(args, options, error)) return problem(kBadInput, error);
    if (options.help) {
        std::cout << zw::usageText();
        return kOk;
    }
    return run(options);
}
