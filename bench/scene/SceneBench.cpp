// Loading a 20,000-object scene file, next to the bare JSON parse of the same file; the ratio
// comes from a run that does the two in turns.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "bench/common/JsonReporter.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/scene/SceneDesc.h"
#include "engine/scene/SceneManager.h"

using namespace zw;

namespace {

// Shaped like a track object: a few designer numbers, a flag, a name and two references.
class TrackThing : public Component {
    ZW_COMPONENT(TrackThing)
public:
    float hp = 1, reward = 10, mass = 50;
    std::int32_t kind = 0;
    bool breakable = true;
    std::string label;
    Vec3 offset;
    Ref<SceneObject> group;
    Ref<TrackThing> next;
    void reflect(Reflect& r) override {
        r.field("hp", hp);
        r.field("reward", reward);
        r.field("mass", mass);
        r.field("kind", kind);
        r.field("breakable", breakable);
        r.field("label", label);
        r.field("offset", offset);
        r.field("group", group);
        r.field("next", next);
    }
};

struct BigScene {
    std::string dir;
    std::string text;
    BigScene() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zedway-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        std::filesystem::create_directories(dir + "/scenes");
        // 200 segments of 100 objects: a segment root and 99 things along it.
        std::ostringstream s;
        s << "{\"objects\": [\n";
        for (int g = 0; g < 200; ++g) {
            s << (g ? ",\n" : "") << "{\"id\": \"seg" << g << "\", \"name\": \"Segment" << g << "\", \"position\": [0, 0, "
              << g * 100 << "], \"children\": [\n";
            for (int i = 0; i < 99; ++i) {
                s << (i ? ",\n" : "") << "{\"id\": \"t" << g << "_" << i << "\", \"name\": \"Thing" << i
                  << "\", \"tag\": \"Obstacle\", \"position\": [" << (i % 7) - 3 << ", 0, " << i
                  << "], \"rotation\": [0, " << (i * 37) % 360 << ", 0], \"components\": [{\"type\": \"TrackThing\", "
                  << "\"hp\": " << 1 + i % 3 << ", \"reward\": " << 5 * (i % 4) << ", \"mass\": 42.5, \"kind\": " << i % 5
                  << ", \"breakable\": " << (i % 2 ? "true" : "false") << ", \"label\": \"thing " << i
                  << "\", \"offset\": [0, 0.5, 0], \"group\": \"@seg" << g << "\"";
                if (i + 1 < 99) s << ", \"next\": \"@t" << g << "_" << i + 1 << "\"";
                s << "}]}";
            }
            s << "]}";
        }
        s << "\n]}\n";
        text = s.str();
        std::ofstream(dir + "/scenes/Big.json") << text;
        std::ofstream(dir + "/scenes/Empty.json") << "{\"objects\": []}";
    }
    ~BigScene() { std::filesystem::remove_all(dir); }
};

BigScene& big() {
    static BigScene b;
    return b;
}

// What any loader must do at least: read the file and parse it.
void BM_BareJsonParse20k(benchmark::State& state) {
    const std::string path = big().dir + "/scenes/Big.json";
    for (auto _ : state) {
        std::string text, err;
        readFile(path, text, &err);
        auto* doc = new nlohmann::json(nlohmann::json::parse(text));
        benchmark::DoNotOptimize(doc);
        state.PauseTiming();
        delete doc; // freeing is not part of a parse
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(big().text.size()) / 1e6;
}
BENCHMARK(BM_BareJsonParse20k)->Unit(benchmark::kMillisecond)->Iterations(10);

// The whole load: read, parse, build 20,000 objects with their fields and references, switch.
void BM_SceneLoad20k(benchmark::State& state) {
    TypeRegistry::global().add<TrackThing>();
    World w;
    SceneManager& scenes = w.addSystem<SceneManager>(big().dir);
    std::string err;
    for (auto _ : state) {
        if (!scenes.loadNow(w, "Big", &err)) {
            state.SkipWithError(err.c_str());
            break;
        }
        state.PauseTiming();
        if (w.objectCount() != 20000) state.SkipWithError("wrong object count");
        scenes.loadNow(w, "Empty", &err); // tearing the big scene down is not part of its load
        waitForDisposals();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneLoad20k)->Unit(benchmark::kMillisecond)->Iterations(10);

// Both of the above in turns, one parse then one load per iteration, so whatever else the
// machine is doing falls on both alike: this is the ratio to go by.
struct Paired {
    double parseMs = 0, loadMs = 0;
} paired;

void BM_LoadBesideParse20k(benchmark::State& state) {
    TypeRegistry::global().add<TrackThing>();
    World w;
    SceneManager& scenes = w.addSystem<SceneManager>(big().dir);
    const std::string path = big().dir + "/scenes/Big.json";
    using Clock = std::chrono::steady_clock;
    Clock::duration parse{}, load{};
    std::string err;
    int n = 0;
    const auto timeParse = [&] {
        const auto t0 = Clock::now();
        std::string text;
        readFile(path, text, &err);
        auto* doc = new nlohmann::json(nlohmann::json::parse(text));
        benchmark::DoNotOptimize(doc);
        parse += Clock::now() - t0;
        delete doc;
    };
    const auto timeLoad = [&] {
        const auto t0 = Clock::now();
        const bool ok = scenes.loadNow(w, "Big", &err);
        load += Clock::now() - t0;
        if (ok && w.objectCount() != 20000) state.SkipWithError("wrong object count");
        scenes.loadNow(w, "Empty", &err);
        waitForDisposals();
        return ok;
    };
    for (auto _ : state) {
        // Each goes first every other time: whichever follows a teardown meets a busier heap.
        if (n % 2 == 0) timeParse();
        if (!timeLoad()) {
            state.SkipWithError(err.c_str());
            return;
        }
        if (n % 2 == 1) timeParse();
        ++n;
    }
    const auto ms = [n](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / n; };
    paired = {ms(parse), ms(load)};
    state.counters["parse_ms"] = paired.parseMs;
    state.counters["load_ms"] = paired.loadMs;
}
BENCHMARK(BM_LoadBesideParse20k)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zwbench::JsonLinesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (paired.parseMs > 0)
        std::printf("{\"figure\": \"scene_load_vs_bare_parse\", \"parse_ms\": %.1f, \"load_ms\": %.1f, \"ratio\": %.2f}\n",
                    paired.parseMs, paired.loadMs, paired.loadMs / paired.parseMs);
    benchmark::Shutdown();
}
