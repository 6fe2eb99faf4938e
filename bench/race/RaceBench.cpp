// Headless races, the way `zedway --headless --scene Level_N` runs them, one benchmark per level
// (`Level/1` … `Level/5`): 40 simulated seconds driven along the level's road the way the
// balance bot drives (the gas held; a look every third frame that steers for the nearest zombie
// or unbroken box ahead on the road, else back to the road's centre line). Reported: simulated
// seconds per wall second (`sim_per_wall`) and where a frame's time goes (physics, the culling
// routines, the components' hooks, the UI's layout and drawing, the rest). A second family times
// the three culling passes alone against the number of items they walk, with the level's lists
// repeated to make them longer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/register.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/register.h"
#include "engine/sound/NullSoundBackend.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/register.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/register.h"
#include "game/race/BoxControl.h"
#include "game/race/RaceControl.h"
#include "game/race/ZombieControl.h"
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
    // As the game runs: meshes from their binary forms (ZW_JSON_MESHES=1 parses the JSON).
    if (!std::getenv("ZW_JSON_MESHES")) Mesh::setBinaryCache(ZEDWAY_MESH_CACHE_DIR);
    if (!std::getenv("ZW_DECODE_PNGS")) Texture::setBinaryCache(ZEDWAY_MESH_CACHE_DIR);
}

// The game's systems as the headless executable sets them up, the accelerator held.
struct Race {
    World world;
    ScriptedInputBackend* keys = nullptr;
    std::unique_ptr<InputUiSource> uiSource;
    Split split;

    explicit Race(int level = 1, double* loadMs = nullptr) {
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
        if (!scenes.loadBuildList(&error)) fail(error);
        const auto t0 = Clock::now();
        if (!scenes.loadNow(world, "Level_" + std::to_string(level), &error)) fail(error);
        if (loadMs) *loadMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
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
        if (!rc) fail("the level has no RaceController");
        return *rc;
    }
    bool resultShown() const { return world.find("RaceResultsPanel") != nullptr; }

    static constexpr float kDt = 1.0f / 60.0f;
};

// Reads a Vec3 list field of a component by its reflected name.
class PointsReader final : public Reflect {
public:
    explicit PointsReader(const char* field) : field_(field) {}
    std::vector<Vec3> points;
    void visit(const char*, bool&) override {}
    void visit(const char*, std::int32_t&) override {}
    void visit(const char*, float&) override {}
    void visit(const char*, std::string&) override {}
    void visit(const char*, Vec2&) override {}
    void visit(const char* name, Vec3& v) override {
        if (inList_) points.push_back(v);
        (void)name;
    }
    void visit(const char*, Color&) override {}
    void visitRef(const char*, RefBase&, const RefType&) override {}
    void visitAsset(const char*, AssetHandle&, const char*) override {}
    void visitStruct(const char*, const std::function<void(Reflect&)>&) override {}
    void visitVector(const char* name, VectorAccess& elements) override {
        if (inList_ || std::string(name) != field_) return;
        inList_ = true;
        for (std::size_t i = 0; i < elements.size(); ++i) elements.element(i, *this);
        inList_ = false;
    }

private:
    std::string field_;
    bool inList_ = false;
};

// The road's centre line: the level's "RoadLine" object's `RoadLine.points` (z increasing),
// or the line x = 0 when the level has none.
struct CentreLine {
    std::vector<Vec3> points;

    explicit CentreLine(World& world) {
        if (SceneObject* o = world.find("RoadLine"))
            for (const auto& c : o->components())
                if (std::string(c->typeName()) == "RoadLine") {
                    PointsReader r("points");
                    c->reflect(r);
                    points = std::move(r.points);
                }
        std::sort(points.begin(), points.end(), [](const Vec3& a, const Vec3& b) { return a.z < b.z; });
    }
    // The centre's x at `z` and the road's heading there (degrees, + towards +x).
    void at(float z, float& x, float& heading) const {
        x = 0;
        heading = 0;
        if (points.size() < 2) return;
        std::size_t i = 1;
        while (i + 1 < points.size() && points[i].z < z) ++i;
        const Vec3 &a = points[i - 1], &b = points[i];
        const float dz = b.z - a.z;
        const float t = dz > 1e-4f ? std::clamp((z - a.z) / dz, 0.0f, 1.0f) : 0.0f;
        x = a.x + (b.x - a.x) * t;
        heading = std::atan2(b.x - a.x, std::max(dz, 1e-4f)) * 180.0f / 3.14159265f;
    }
};

float wrapDegrees(float d) { return std::remainder(d, 360.0f); }

// The balance bot's driver, on the same numbers: a look every kStep frames.
class BotDriver {
public:
    static constexpr int kStep = 3;
    static constexpr float kReach = 45, kMaxTurn = 28, kRoadHalf = 6;

    BotDriver(World& world, ScriptedInputBackend& keys) : world_(world), keys_(keys), line_(world) {}
    bool followsLine() const { return line_.points.size() >= 2; }

    void look() {
        SceneObject* car = nullptr;
        for (SceneObject* o : world_.findWithTag("Car")) car = o;
        if (!car) return;
        const Vec3 p = car->transform().position();
        const Vec3 f = car->transform().forward();
        const float yaw = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
        const float rate = haveYaw_ ? wrapDegrees(yaw - lastYaw_) / kStep : 0.0f;
        lastYaw_ = yaw;
        haveYaw_ = true;
        float want = 0;
        if (!target(p, want)) {
            float cx, heading;
            line_.at(p.z, cx, heading);
            // Back towards the middle of the road, then along it.
            want = heading + std::clamp(-(p.x - cx) * 4.0f, -kMaxTurn, kMaxTurn);
        }
        const float err = wrapDegrees(want - (yaw + rate * 12));
        set(Key::Right, err > 2.5f);
        set(Key::Left, err < -2.5f);
    }

private:
    bool target(const Vec3& car, float& want) const {
        float bestDz = 1e30f;
        bool found = false;
        auto consider = [&](const SceneObject* o) {
            const Vec3 q = o->transform().position();
            const float dz = q.z - car.z, dx = q.x - car.x;
            float cx, heading;
            line_.at(q.z, cx, heading);
            if (dz < 3 || dz > kReach || std::abs(q.x - cx) > kRoadHalf) return;
            const float angle = std::atan2(dx, dz) * 180.0f / 3.14159265f;
            if (std::abs(angle) > kMaxTurn || dz >= bestDz) return;
            bestDz = dz;
            want = angle;
            found = true;
        };
        for (const ZombieControl* z : world_.live<ZombieControl>())
            if (!z->isPlayed) consider(&z->object());
        for (const BoxControl* b : world_.live<BoxControl>())
            if (!b->isHit) consider(&b->object());
        return found;
    }
    void set(Key k, bool down) {
        bool& held = k == Key::Right ? right_ : left_;
        if (down == held) return;
        held = down;
        if (down) keys_.hold(k);
        else keys_.release(k);
    }

    World& world_;
    ScriptedInputBackend& keys_;
    CentreLine line_;
    float lastYaw_ = 0;
    bool haveYaw_ = false, left_ = false, right_ = false;
};

// 40 simulated seconds of the level from the first held accelerator (fewer if the result
// screen comes first: the race is then over and the game stands still, so the run ends there).
void BM_Level(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    constexpr float kSimSeconds = 40;
    double simSeconds = 0, wallSeconds = 0;
    std::int64_t frames = 0;
    bool followsLine = false, endedEarly = false;
    Split total;
    for (auto _ : state) {
        state.PauseTiming();
        auto race = std::make_unique<Race>(level);
        BotDriver driver(race->world, *race->keys);
        followsLine = driver.followsLine();
        race->keys->hold(Key::Up);
        race->split = Split{};
        state.ResumeTiming();
        const float simStart = race->world.time().now;
        const auto t0 = Clock::now();
        int n = 0;
        while (race->world.time().now - simStart < kSimSeconds) {
            if (n % BotDriver::kStep == 0) driver.look();
            race->world.frame(Race::kDt);
            ++n;
            if (race->resultShown()) {
                endedEarly = true;
                break;
            }
        }
        const auto wall = Clock::now() - t0;
        state.PauseTiming();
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
    state.counters["frame_us"] = frameUs;
    state.counters["physics_us"] = physics;
    state.counters["culling_us"] = culling;
    state.counters["components_us"] = components;
    state.counters["ui_us"] = ui;
    state.counters["rest_us"] = frameUs - physics - culling - components - ui;
    state.counters["road_line"] = followsLine ? 1 : 0; // 0: steered for x = 0
    state.counters["ended_early"] = endedEarly ? 1 : 0;
}
BENCHMARK(BM_Level)->Name("Level")->DenseRange(1, 5)->Iterations(3)->Unit(benchmark::kMillisecond);

// Loading a level the way a fresh process does (nothing decoded or parsed yet): the scene file,
// its templates, meshes and textures, the objects built and switched to. `load_ms` is that
// load alone, the world and its systems made beforehand.
void BM_LevelLoad(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Assets::clearCache();
        double ms = 0;
        state.ResumeTiming();
        auto race = std::make_unique<Race>(level, &ms);
        state.PauseTiming();
        total += ms;
        race.reset();
        state.ResumeTiming();
    }
    state.counters["load_ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelLoad)->Name("LevelLoad")->DenseRange(1, 5)->Iterations(5)->Unit(benchmark::kMillisecond);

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
    // --benchmark_format=json (or csv) asks for Google Benchmark's own output, counters and all.
    bool ownFormat = false;
    for (int i = 1; i < argc; ++i) ownFormat |= std::string(argv[i]).rfind("--benchmark_format", 0) == 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CounterLines reporter;
    if (ownFormat) benchmark::RunSpecifiedBenchmarks();
    else benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
