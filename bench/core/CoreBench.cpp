// Per-frame dispatch cost of the component runtime, and the cost of spawning a template.
#include <benchmark/benchmark.h>

#include "bench/common/JsonReporter.h"
#include "engine/core/World.h"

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

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zwbench::JsonLinesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
