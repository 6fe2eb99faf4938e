// Per-frame dispatch cost of the component runtime, the cost of spawning a template, what idle
// objects add to a frame, and many touches in one frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/common/JsonReporter.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

using namespace zw;

namespace {

// Does a little work in each per-frame hook, as a typical game component does.
class Spinner : public Component {
    ZW_COMPONENT(Spinner)
public:
    float angle = 0, speed = 1;
    Ref<SceneObject> target;
    void reflect(Reflect& r) override {
        r.field("angle", angle);
        r.field("speed", speed);
        r.field("target", target);
    }
    void onUpdate() override { angle += speed * world().time().delta; }
    void onPhysicsStep() override { speed *= 0.999f; }
    void onLateUpdate() override {
        if (target) angle += 0.001f;
    }
};

void BM_FrameDispatch10kComponents(benchmark::State& state) {
    World w;
    SceneObject& root = w.create("Root");
    for (int i = 0; i < 10000; ++i) w.create("Obj", &root).add<Spinner>().target = root;
    w.frame(1 / 60.f); // start phase out of the way
    for (auto _ : state) w.frame(1 / 60.f);
    state.counters["components"] = 10000;
}
BENCHMARK(BM_FrameDispatch10kComponents)->Unit(benchmark::kMicrosecond);

// A 20-object template (a root with a chain and a fan of children), every component pointing
// inside the copy so spawn has references to remap.
void BM_Spawn20ObjectTemplate(benchmark::State& state) {
    World w;
    SceneObject& tmpl = w.build("Car", nullptr, World::Build::Template);
    tmpl.add<Spinner>().target = tmpl;
    SceneObject* last = &tmpl;
    for (int i = 1; i < 20; ++i) {
        SceneObject& child = w.build("Part" + std::to_string(i), i % 2 ? last : &tmpl, World::Build::Template);
        child.add<Spinner>().target = *last;
        last = &child;
    }
    // One spawn per iteration, so the figure is per spawn; the copies are cleared away untimed
    // a hundred at a time, keeping the world the same size throughout.
    std::vector<SceneObject*> spawned;
    spawned.reserve(100);
    for (auto _ : state) {
        spawned.push_back(&w.spawn(tmpl));
        if (spawned.size() < 100) continue;
        state.PauseTiming();
        for (SceneObject* s : spawned) w.destroyImmediate(*s);
        spawned.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Spawn20ObjectTemplate)->Unit(benchmark::kMicrosecond);

// A headless game scene: the UI and the renderer's systems, a camera and a light, 200 moving
// components and a canvas of 20 images; `idle` more objects that only sit there with a mesh,
// as the static scenery of a track does.
struct IdleScene {
    World w;
    explicit IdleScene(int idle) {
        w.addSystem<UiSystem>();
        w.addSystem<RenderSystem>(std::make_unique<NullRenderer>());
        w.create("Camera").add<Camera>();
        w.create("Sun").add<Light>();
        SceneObject& movers = w.create("Movers");
        for (int i = 0; i < 200; ++i) w.create("Mover", &movers).add<Spinner>().target = movers;
        SceneObject& canvas = w.create("Hud");
        canvas.add<Canvas>();
        for (int i = 0; i < 20; ++i) {
            SceneObject& image = w.create("Image", &canvas);
            image.add<UiRect>().anchoredPosition = {float(i * 10), 0};
            image.add<Image>();
        }
        for (int i = 0; i < idle; ++i) {
            SceneObject& o = w.create("Scenery");
            o.transform().setPosition({float(i % 200), 0, float(i / 200)});
            o.add<MeshRenderer>().setPrimitive("cube");
        }
        w.frame(1 / 60.f); // start phase out of the way
    }
};

double idleRatio = 0;

// The same scene with and without 20,000 idle objects, one frame of each per iteration so a busy
// machine slows both alike. Goal: the idle objects cost at most a fifth more per frame.
void BM_Frame20kIdleObjects(benchmark::State& state) {
    IdleScene bare(0), crowded(20000);
    using Clock = std::chrono::steady_clock;
    Clock::duration bareTime{}, crowdedTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        bare.w.frame(1 / 60.f);
        auto t1 = Clock::now();
        crowded.w.frame(1 / 60.f);
        auto t2 = Clock::now();
        bareTime += t1 - t0;
        crowdedTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const auto us = [n](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / n; };
    idleRatio = us(crowdedTime) / us(bareTime);
    state.counters["bare_us"] = us(bareTime);
    state.counters["idle20k_us"] = us(crowdedTime);
    state.counters["ratio"] = idleRatio;
}
BENCHMARK(BM_Frame20kIdleObjects)->Unit(benchmark::kMicrosecond);

// N fingers going down in one frame, then lifted: the input phase's cost per finger should not
// grow with N (it once searched every finger for each new one's id).
void BM_TouchDownsInOneFrame(benchmark::State& state) {
    const auto n = static_cast<std::int64_t>(state.range(0));
    std::vector<InputEvent> down, up;
    for (std::int64_t i = 0; i < n; ++i) {
        down.push_back(InputEvent::touch(InputEvent::Kind::TouchDown, i * 7 + 3, {float(i % 1280), 50}));
        up.push_back(InputEvent::touch(InputEvent::Kind::TouchUp, i * 7 + 3, {0, 0}));
    }
    Input in(nullptr);
    World w;
    for (auto _ : state) {
        in.apply(down);
        in.apply(up);
        in.pollInput(w); // the next frame lets the lifted fingers go
        benchmark::DoNotOptimize(in.touchCount());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_TouchDownsInOneFrame)->RangeMultiplier(4)->Range(256, 16384)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zwbench::JsonLinesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (idleRatio > 0) std::printf("{\"figure\": \"frame_20k_idle_over_bare\", \"ratio\": %.2f}\n", idleRatio);
    benchmark::Shutdown();
}
