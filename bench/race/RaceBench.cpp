// A whole race of Level_1, headless, the way `zedway --headless --scene Level_1` runs it: the
// accelerator is held from the first frame until the result screen shows. Reported: simulated
// seconds per wall second, and where a frame's time goes (physics, the culling routines, the
// components' hooks, the UI's layout and drawing, the rest). A second family times the three
// culling passes alone against the number of items they walk, with the level's lists repeated
// to make them longer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/UiBridge.h"
#include "engine/core/Asset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInputBackend.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/register.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/register.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/register.h"
#include "engine/sound/NullSoundBackend.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/register.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/register.h"
#include "game/race/RaceControl.h"
#include "game/register.h"

using namespace zw;

namespace {

using Clock = std::chrono::steady_clock;

// Where the clocks of one frame stand; the markers and the two systems below fill it in.
struct Split {
    Clock::time_point mark;
    Clock::duration physics{}, stepHooks{}, update{}, routines{}, lateUpdate{}, ui{};
};
Split* gSplit = nullptr;

void since(Clock::duration& into) {
    const auto now = Clock::now();
    into += now - gSplit->mark;
    gSplit->mark = now;
}

// The first and the last component of each hook phase: what lies between them is that phase.
class FirstClock : public Component {
    ZW_COMPONENT(FirstClock)
public:
    static constexpr int executionOrder = -1000000;
    void onPhysicsStep() override { gSplit->mark = Clock::now(); }
    void onUpdate() override { gSplit->mark = Clock::now(); }
    void onLateUpdate() override { since(gSplit->routines); } // routines run between the two phases
};
class LastClock : public Component {
    ZW_COMPONENT(LastClock)
public:
    static constexpr int executionOrder = 1000000;
    void onPhysicsStep() override { since(gSplit->stepHooks); }
    void onUpdate() override { since(gSplit->update); }
    void onLateUpdate() override { since(gSplit->lateUpdate); }
};
// Systems on either side of the physics, in the order systems are called.
class PhysicsStart : public System {
public:
    void physicsStep(World&, float) override { gSplit->mark = Clock::now(); }
};
class PhysicsEnd : public System {
public:
    void physicsStep(World&, float) override { since(gSplit->physics); }
};
// And on either side of the UI, which lays itself out when it reads the pointer and again
// before it draws.
class UiStart : public System {
public:
    void pollInput(World&) override { gSplit->mark = Clock::now(); }
    void render(World&) override { gSplit->mark = Clock::now(); }
};
class UiEnd : public System {
public:
    void pollInput(World&) override { since(gSplit->ui); }
    void render(World&) override { since(gSplit->ui); }
};

void registerOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry& r = TypeRegistry::global();
    registerSceneTypes(r);
    registerPhysicsTypes(r);
    registerRenderTypes(r);
    registerUiTypes(r);
    registerSoundTypes(r);
    registerGameTypes(r);
    r.add<FirstClock>();
    r.add<LastClock>();
    Assets::setRoot(ZEDWAY_ASSETS_DIR);
}

// The game's systems as the headless executable sets them up, the accelerator held.
struct Race {
    World world;
    ScriptedInputBackend* keys = nullptr;
    std::unique_ptr<InputUiSource> uiSource;
    Split split;

    Race() {
        registerOnce();
        gSplit = &split;
        auto backend = std::make_unique<ScriptedInputBackend>();
        keys = backend.get();
        Input& input = world.addSystem<Input>(std::move(backend));
        uiSource = std::make_unique<InputUiSource>(input);
        world.addSystem<UiStart>();
        world.addSystem<UiSystem>(uiSource.get());
        world.addSystem<UiEnd>();
        world.addSystem<PhysicsStart>();
        std::string error;
        if (!world.addSystem<PhysicsWorld>().loadSettings(std::string(ZEDWAY_ASSETS_DIR) + "/physics.json", &error))
            fail(error);
        world.addSystem<PhysicsEnd>();
        world.addSystem<SoundSystem>(std::make_unique<NullSoundBackend>());
        world.addSystem<RenderSystem>(std::make_unique<NullRenderer>());
        SceneManager& scenes = world.addSystem<SceneManager>(std::string(ZEDWAY_ASSETS_DIR));
        scenes.setBlockingBackgroundLoads(true);
        if (!scenes.loadBuildList(&error) || !scenes.loadNow(world, "Level_1", &error)) fail(error);
        SceneObject& clocks = world.create("BenchClocks");
        clocks.add<FirstClock>();
        clocks.add<LastClock>();
        world.frame(kDt); // the race controller starts and spawns the car
    }
    ~Race() { gSplit = nullptr; }

    static void fail(const std::string& why) {
        std::fprintf(stderr, "bench_race: %s\n", why.c_str());
        std::exit(1);
    }
    RaceControl& control() {
        SceneObject* o = world.find("RaceController");
        RaceControl* rc = o ? o->get<RaceControl>() : nullptr;
        if (!rc) fail("Level_1 has no RaceController");
        return *rc;
    }
    bool resultShown() const { return world.find("RaceResultsPanel") != nullptr; }

    static constexpr float kDt = 1.0f / 60.0f;
};

// Frames from the first held accelerator to the result screen; a run that never gets there
// is a broken level, not a figure.
void BM_WholeRace(benchmark::State& state) {
    double simSeconds = 0, wallSeconds = 0;
    std::int64_t frames = 0;
    Split total;
    for (auto _ : state) {
        state.PauseTiming();
        auto race = std::make_unique<Race>();
        race->keys->hold(Key::Up);
        race->split = Split{};
        state.ResumeTiming();
        const float simStart = race->world.time().now;
        const auto t0 = Clock::now();
        int n = 0;
        while (!race->resultShown()) {
            race->world.frame(Race::kDt);
            if (++n > 60 * 600) Race::fail("no result screen after ten minutes of racing");
        }
        const auto wall = Clock::now() - t0;
        state.PauseTiming();
        // The result screen freezes the game at the end; only the time raced counts.
        simSeconds += race->world.time().now - simStart;
        wallSeconds += std::chrono::duration<double>(wall).count();
        frames += n;
        total.physics += race->split.physics;
        total.stepHooks += race->split.stepHooks;
        total.update += race->split.update;
        total.routines += race->split.routines;
        total.lateUpdate += race->split.lateUpdate;
        total.ui += race->split.ui;
        race.reset();
        state.ResumeTiming();
    }
    const auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(frames);
    };
    const double frameUs = wallSeconds * 1e6 / static_cast<double>(frames);
    const double physics = us(total.physics);
    const double culling = us(total.routines);
    const double components = us(total.stepHooks + total.update + total.lateUpdate);
    const double ui = us(total.ui);
    state.counters["sim_per_wall"] = simSeconds / wallSeconds;
    state.counters["sim_s"] = simSeconds / static_cast<double>(state.iterations());
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["frame_us"] = frameUs;
    state.counters["physics_us"] = physics;
    state.counters["culling_us"] = culling;
    state.counters["components_us"] = components;
    state.counters["ui_us"] = ui;
    state.counters["rest_us"] = frameUs - physics - culling - components - ui;
}
BENCHMARK(BM_WholeRace)->Iterations(3)->Unit(benchmark::kMillisecond);

// The three culling passes over the level's lists, each list repeated `range(0)` times, the car
// standing at the start: one pass of each routine per frame and nothing else moving much.
void BM_Culling(benchmark::State& state) {
    Race race;
    RaceControl& rc = race.control();
    const auto zombies = rc.zombieObjetcs;
    const auto objects = rc.trackObjects;
    const auto terrains = rc.terrains;
    for (int k = 1; k < state.range(0); ++k) {
        rc.zombieObjetcs.insert(rc.zombieObjetcs.end(), zombies.begin(), zombies.end());
        rc.trackObjects.insert(rc.trackObjects.end(), objects.begin(), objects.end());
        rc.terrains.insert(rc.terrains.end(), terrains.begin(), terrains.end());
    }
    std::size_t items = rc.zombieObjetcs.size();
    for (const auto& g : rc.trackObjects) items += g->transform().children().size();
    for (const auto& g : rc.terrains) items += g->transform().children().size();
    for (int i = 0; i < 120; ++i) race.world.frame(Race::kDt); // settled, everything asleep
    race.split = Split{};
    std::int64_t frames = 0;
    for (auto _ : state) {
        race.world.frame(Race::kDt);
        ++frames;
    }
    const double ns = std::chrono::duration<double, std::nano>(race.split.routines).count() / static_cast<double>(frames);
    state.counters["items"] = static_cast<double>(items);
    state.counters["culling_ns"] = ns;
    state.counters["ns_per_item"] = ns / static_cast<double>(items);
}
BENCHMARK(BM_Culling)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

// The console table, then one JSON line per benchmark with its counters, for scripts.
class CounterLines : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            std::printf("{\"figure\": \"%s\"", r.benchmark_name().c_str());
            for (const auto& [name, counter] : r.counters) std::printf(", \"%s\": %.3f", name.c_str(), counter.value);
            std::printf("}\n");
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CounterLines reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
