// Rendered frames per second at 1280 × 720: 5,000 lit cubes in 50 materials with a HUD of 40
// text labels drawn by the UI (DejaVu Sans through the glyph atlas), beside a loop that only
// clears the window, in the same run; and the 5,000-cube frame taken apart by stage (the walk
// over the renderers, culling and batching, GL submission, the rasteriser's finish). Prints
// one JSON line per figure and the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <epoxy/gl.h>

using namespace zw;

namespace {

// The window, the renderer, the frame build and the printed JSON lines all take their size from
// here, so a change reaches them together.
constexpr int kWidth = 1280, kHeight = 720;

// The constructor reports failure through state: a null `context` means no GL, and `why` then
// holds SDL's message.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string why;
    Window() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            why = SDL_GetError();
            return;
        }
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before both calls.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("bench_render", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        // This one test covers both failures, since `context` also stays null when the window
        // could not be created.
        if (!context) {
            why = SDL_GetError();
            return;
        }
        SDL_GL_SetSwapInterval(0); // no vsync: measure the work, not the display
    }
    // The context goes before the window it was made for, and the null checks let a half-built
    // object be destroyed.
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Built on the first call and kept until the program exits, so the benchmarks share one context
// and each world, local to its benchmark, is gone before the context is.
Window& window() {
    static Window w;
    return w;
}

// Call only after `ready()` has returned true: the GL renderer needs the context that `window()`
// creates.
std::unique_ptr<World> makeWorld() {
    auto w = std::make_unique<World>();
    w->addSystem<UiSystem>(); // fills the overlay before the renderer draws it
    w->addSystem<RenderSystem>(std::make_unique<GlRenderer>(kWidth, kHeight));
    SceneObject& cam = w->create("Camera");
    cam.transform().setPosition({0, 60, -45});
    cam.transform().setEulerAngles({45, 0, 0});
    cam.add<Camera>().farClip = 400;
    return w;
}

// Lays the cubes out in rows of 100, 1.2 apart. With 5,000 there are 50 rows, x running from -60
// to 58.8 and z from 0 to 58.8.
void addCubes(World& w, int count, int materialCount) {
    SceneObject& sun = w.create("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.add<Light>();
    std::vector<Asset<Material>> mats;
    for (int i = 0; i < materialCount; ++i) {
        auto m = std::make_shared<Material>();
        // The digits of i in base 5 pick the three channels, so materials differ in colour. For i
        // = 49 they are 4, 4 and 1, giving 1, 1 and 0.65. Up to 75 materials keep blue within 1.
        m->color = {0.3f + 0.7f * static_cast<float>(i % 5) / 4, 0.3f + 0.7f * static_cast<float>(i / 5 % 5) / 4,
                    0.3f + 0.7f * static_cast<float>(i / 25) / 2, 1};
        mats.emplace_back(m, "bench/" + std::to_string(i));
    }
    const int columns = 100;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = w.create("Cube");
        o.transform().setPosition({static_cast<float>(i % columns - columns / 2) * 1.2f, 0,
                                   static_cast<float>(i / columns) * 1.2f});
        // 37 and 90 share no factor, so any 90 cubes in a row take 90 different whole-degree
        // angles; cube 3 gets 111 % 90 = 21.
        o.transform().setEulerAngles({0, static_cast<float>(i * 37 % 90), 0});
        auto& r = o.add<MeshRenderer>();
        r.setPrimitive("cube");
        // Materials are dealt out in turn, so cubes created one after another differ in material
        // and a batch has to be gathered from across the scene. With 5,000 cubes and 50 materials
        // each material has 100.
        r.setMaterial(mats[static_cast<std::size_t>(i % materialCount)]);
    }
}

// A HUD of 40 real text labels on dark panels, laid out and drawn by the UI every frame, the
// way a race's dashboard and counters are.
void addHud(World& w) {
    SceneObject& canvas = w.create("Canvas");
    canvas.add<Canvas>();
    for (int label = 0; label < 40; ++label) {
        SceneObject& panel = w.create("Panel", &canvas);
        auto& rect = panel.add<UiRect>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        // Five columns by eight rows. The last label, 39, is in column 4 and row 7, at (1020,
        // 615), so its 200 × 40 panel ends at (1220, 655), inside 1280 × 720.
        rect.anchoredPosition = {20.0f + static_cast<float>(label % 5) * 250.0f, 20.0f + static_cast<float>(label / 5) * 85.0f};
        rect.size = {200, 40};
        panel.add<Image>().color = {0, 0, 0, 0.5f};
        SceneObject& text = w.create("Text", &panel);
        auto& textRect = text.add<UiRect>();
        // Anchors on opposite corners tie the text to its panel, and the zero size adds nothing to
        // that, so the text is centred within the panel's area.
        textRect.anchorMin = {0, 0};
        textRect.anchorMax = {1, 1};
        textRect.size = {0, 0};
        auto& t = text.add<TextLabel>();
        t.text = "Zombies " + std::to_string(label * 7);
        t.fontSize = 24;
        t.alignment = TextAlignment::MiddleCenter;
    }
}

// `SkipWithError` only marks the run as failed and does not leave the benchmark, so each caller
// must return when this gives false.
bool ready(benchmark::State& state) {
    if (!window().context) {
        state.SkipWithError(("no GL 3.3 core context (is there a display?): " + window().why).c_str());
        return false;
    }
    return true;
}

void frameLoop(benchmark::State& state, World& w) {
    for (auto _ : state) {
        w.frame(1.0f / 60.0f);
        // The swap is inside the timed loop, so the fps figure includes presenting the frame.
        SDL_GL_SwapWindow(window().window);
    }
    // `kIsRate` divides the frame count by the elapsed time, which is wall time because these
    // benchmarks ask for `UseRealTime`.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // These statistics describe the last frame alone, not a sum over the run.
    const FrameStats& s = RenderSystem::of(w)->lastStats();
    state.counters["drawn"] = static_cast<double>(s.drawn);
    state.counters["batches"] = static_cast<double>(s.batches);
    state.counters["triangles"] = static_cast<double>(s.triangles);
}

// Same camera, systems and swap as the other fps runs but with nothing added to the scene, which
// makes it the baseline `main` compares them with.
void BM_ClearOnly(benchmark::State& state) {
    if (!ready(state)) return;
    auto w = makeWorld();
    frameLoop(state, *w);
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The HUD over a clear frame: its cost is this frame's time less the clear-only one.
void BM_HudOnly(benchmark::State& state) {
    if (!ready(state)) return;
    auto w = makeWorld();
    addHud(*w);
    frameLoop(state, *w);
}
BENCHMARK(BM_HudOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_LitCubesWithHud(benchmark::State& state) {
    if (!ready(state)) return;
    auto w = makeWorld();
    addCubes(*w, static_cast<int>(state.range(0)), 50);
    addHud(*w);
    frameLoop(state, *w);
}
BENCHMARK(BM_LitCubesWithHud)->Arg(5000)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// One frame by stage, each timed on its own: the walk (every live renderer's placement), the
// frame build (walk again, culling, batching), GL submission, then glFinish for the rasteriser.
void BM_StagesLitCubes(benchmark::State& state) {
    if (!ready(state)) return;
    auto w = std::make_unique<World>();
    auto backend = std::make_unique<GlRenderer>(kWidth, kHeight);
    // Ownership moves into the render system on the next line; this pointer stays usable for
    // direct `draw` calls as long as `w` lives.
    GlRenderer* gl = backend.get();
    w->addSystem<RenderSystem>(std::move(backend));
    SceneObject& cam = w->create("Camera");
    cam.transform().setPosition({0, 60, -45});
    cam.transform().setEulerAngles({45, 0, 0});
    cam.add<Camera>().farClip = 400;
    addCubes(*w, static_cast<int>(state.range(0)), 50);
    w->frame(1.0f / 60.0f); // starts everything
    FrameData frame;
    using Clock = std::chrono::steady_clock;
    double walk = 0, build = 0, submit = 0, finish = 0;
    float sink = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Summing a value from each placement gives the walk a result, which `DoNotOptimize` below
        // keeps the compiler from discarding.
        for (const MeshRenderer* r : w->live<MeshRenderer>()) sink += r->placement().boundsMin.y;
        const auto t1 = Clock::now();
        buildFrame(*w, kWidth, kHeight, frame);
        const auto t2 = Clock::now();
        gl->draw(frame);
        const auto t3 = Clock::now();
        // Blocks until the GL commands issued so far are complete. Without it their remaining cost
        // would fall into the swap or the next frame.
        glFinish();
        const auto t4 = Clock::now();
        // Comes after the last stamp, so the swap counts towards the iteration's time but towards
        // none of the four stages.
        SDL_GL_SwapWindow(window().window);
        auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
        walk += ms(t0, t1);
        build += ms(t1, t2);
        submit += ms(t2, t3);
        finish += ms(t3, t4);
    }
    benchmark::DoNotOptimize(sink);
    const double n = static_cast<double>(state.iterations());
    state.counters["walk_ms"] = walk / n;
    // With a walk of 0.5 ms and a build of 2.0 ms per frame, this reports 1.5 ms.
    state.counters["cull_batch_ms"] = (build - walk) / n; // the build walks again, then culls and batches
    state.counters["submit_ms"] = submit / n;
    state.counters["raster_finish_ms"] = finish / n;
}
// `main` prints these stages under a name with 5000 written into it, and the collector keys them
// by stage alone, so a second argument here would need both changed.
BENCHMARK(BM_StagesLitCubes)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Keeps each run's fps so the ratio can be printed at the end.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> fps;
    std::map<std::string, double> stages;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.benchmark_name().rfind("BM_Stages", 0) == 0 && !r.error_occurred) {
                for (const char* k : {"walk_ms", "cull_batch_ms", "submit_ms", "raster_finish_ms"})
                    if (auto it = r.counters.find(k); it != r.counters.end()) stages[k] = it->second.value;
                // Stage runs stop here and never enter `fps`, from which `main` works out its
                // ratios.
                continue;
            }
            auto it = r.counters.find("fps");
            if (it != r.counters.end() && !r.error_occurred) fps[r.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// "BM_LitCubesWithHud/5000/min_time:3.000/real_time" → "lit_cubes_5000_with_hud".
std::string figureName(const std::string& run) {
    if (run.rfind("BM_ClearOnly", 0) == 0) return "clear_only";
    if (run.rfind("BM_HudOnly", 0) == 0) return "hud_only";
    // In the example above the slashes are at 18 and 23, so four characters from 19 are taken:
    // "5000". With no second slash the rest of the name is taken.
    const auto a = run.find('/');
    const auto b = run.find('/', a + 1);
    return "lit_cubes_" + run.substr(a + 1, b - a - 1) + "_with_hud";
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    // Stays 0 when the clear-only run was filtered out or failed; the lines that need a baseline
    // are then left out.
    double clear = 0;
    for (const auto& [name, fps] : collector.fps)
        if (figureName(name) == "clear_only") clear = fps;
    for (const auto& [name, fps] : collector.fps)
        std::printf("{\"figure\": \"render_fps_%s\", \"fps\": %.1f, \"width\": %d, \"height\": %d}\n",
                    figureName(name).c_str(), fps, kWidth, kHeight);
    // 1000 / fps is the milliseconds per frame: 500 fps with the HUD against 1000 fps clear gives
    // 2 - 1 = 1.00 ms.
    for (const auto& [name, fps] : collector.fps)
        if (figureName(name) == "hud_only" && clear > 0 && fps > 0)
            std::printf("{\"figure\": \"render_hud_ms\", \"ms\": %.2f}\n", 1000 / fps - 1000 / clear);
    // Says how many times longer a frame with cubes takes than a clear one: 1000 fps against 250
    // gives 4.00.
    for (const auto& [name, fps] : collector.fps)
        if (clear > 0 && fps > 0 && figureName(name) != "clear_only" && figureName(name) != "hud_only")
            std::printf("{\"figure\": \"render_clear_only_over_%s\", \"ratio\": %.2f}\n", figureName(name).c_str(),
                        clear / fps);
    for (const auto& [stage, ms] : collector.stages)
        std::printf("{\"figure\": \"render_stage_lit_cubes_5000_%s\", \"ms\": %.3f}\n", stage.c_str(), ms);
    benchmark::Shutdown();
    return 0;
}
