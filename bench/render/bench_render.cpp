// Rendered frames per second at 1280 × 720: 5,000 lit cubes in 50 materials with a HUD of 40
// text labels (a panel and eight glyph quads each, from a glyph atlas), beside a loop that only
// clears the window, in the same run. Prints one JSON line per figure and the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"

using namespace zw;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string why;
    Window() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            why = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("bench_render", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        if (!context) {
            why = SDL_GetError();
            return;
        }
        SDL_GL_SetSwapInterval(0); // no vsync: measure the work, not the display
    }
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

Window& window() {
    static Window w;
    return w;
}

std::unique_ptr<World> makeWorld() {
    auto w = std::make_unique<World>();
    w->addSystem<RenderSystem>(std::make_unique<GlRenderer>(kWidth, kHeight));
    SceneObject& cam = w->create("Camera");
    cam.transform().setPosition({0, 60, -45});
    cam.transform().setEulerAngles({45, 0, 0});
    cam.add<Camera>().farClip = 400;
    return w;
}

void addCubes(World& w, int count, int materialCount) {
    SceneObject& sun = w.create("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.add<Light>();
    std::vector<Asset<Material>> mats;
    for (int i = 0; i < materialCount; ++i) {
        auto m = std::make_shared<Material>();
        m->color = {0.3f + 0.7f * static_cast<float>(i % 5) / 4, 0.3f + 0.7f * static_cast<float>(i / 5 % 5) / 4,
                    0.3f + 0.7f * static_cast<float>(i / 25) / 2, 1};
        mats.emplace_back(m, "bench/" + std::to_string(i));
    }
    const int columns = 100;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = w.create("Cube");
        o.transform().setPosition({static_cast<float>(i % columns - columns / 2) * 1.2f, 0,
                                   static_cast<float>(i / columns) * 1.2f});
        o.transform().setEulerAngles({0, static_cast<float>(i * 37 % 90), 0});
        auto& r = o.add<MeshRenderer>();
        r.setPrimitive("cube");
        r.setMaterial(mats[static_cast<std::size_t>(i % materialCount)]);
    }
}

// The HUD the UI would hand over each frame: 40 labels, each a dark panel and eight glyphs.
void fillHud(World& w, const std::shared_ptr<const Image2D>& atlas) {
    auto& quads = w.overlay().quads;
    for (int label = 0; label < 40; ++label) {
        const float x = 20.0f + static_cast<float>(label % 5) * 250.0f, y = 20.0f + static_cast<float>(label / 5) * 85.0f;
        Quad2D panel;
        panel.min = {x, y};
        panel.max = {x + 200, y + 40};
        panel.color = {0, 0, 0, 0.5f};
        quads.push_back(panel);
        for (int g = 0; g < 8; ++g) {
            Quad2D glyph;
            glyph.min = {x + 8 + static_cast<float>(g) * 22, y + 8};
            glyph.max = {glyph.min.x + 18, glyph.min.y + 24};
            const float u = static_cast<float>((label + g) % 8) / 8.0f;
            glyph.uvMin = {u, 0};
            glyph.uvMax = {u + 0.125f, 1};
            glyph.image = atlas;
            quads.push_back(glyph);
        }
    }
}

std::shared_ptr<const Image2D> makeAtlas() {
    auto img = std::make_shared<Image2D>();
    img->width = 128;
    img->height = 16;
    img->rgba.resize(128 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool ink = ((x % 16) > 3 && (x % 16) < 12) && (y > 2 && y < 14) && ((x + y) % 3 != 0);
            const std::size_t i = static_cast<std::size_t>(y * 128 + x) * 4;
            img->rgba[i] = img->rgba[i + 1] = img->rgba[i + 2] = 255;
            img->rgba[i + 3] = ink ? 255 : 0;
        }
    return img;
}

bool ready(benchmark::State& state) {
    if (!window().context) {
        state.SkipWithError(("no GL 3.3 core context (is there a display?): " + window().why).c_str());
        return false;
    }
    return true;
}

void frameLoop(benchmark::State& state, World& w, const std::shared_ptr<const Image2D>* hud) {
    for (auto _ : state) {
        if (hud) fillHud(w, *hud);
        w.frame(1.0f / 60.0f);
        SDL_GL_SwapWindow(window().window);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const FrameStats& s = RenderSystem::of(w)->lastStats();
    state.counters["drawn"] = static_cast<double>(s.drawn);
    state.counters["batches"] = static_cast<double>(s.batches);
    state.counters["triangles"] = static_cast<double>(s.triangles);
}

void BM_ClearOnly(benchmark::State& state) {
    if (!ready(state)) return;
    auto w = makeWorld();
    frameLoop(state, *w, nullptr);
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_LitCubesWithHud(benchmark::State& state) {
    if (!ready(state)) return;
    auto w = makeWorld();
    addCubes(*w, static_cast<int>(state.range(0)), 50);
    const auto atlas = makeAtlas();
    frameLoop(state, *w, &atlas);
}
BENCHMARK(BM_LitCubesWithHud)->Arg(5000)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Keeps each run's fps so the ratio can be printed at the end.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> fps;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            auto it = r.counters.find("fps");
            if (it != r.counters.end() && !r.error_occurred) fps[r.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// "BM_LitCubesWithHud/5000/min_time:3.000/real_time" → "lit_cubes_5000_with_hud".
std::string figureName(const std::string& run) {
    if (run.rfind("BM_ClearOnly", 0) == 0) return "clear_only";
    const auto a = run.find('/');
    const auto b = run.find('/', a + 1);
    return "lit_cubes_" + run.substr(a + 1, b - a - 1) + "_with_hud";
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    double clear = 0;
    for (const auto& [name, fps] : collector.fps)
        if (figureName(name) == "clear_only") clear = fps;
    for (const auto& [name, fps] : collector.fps)
        std::printf("{\"figure\": \"render_fps_%s\", \"fps\": %.1f, \"width\": %d, \"height\": %d}\n",
                    figureName(name).c_str(), fps, kWidth, kHeight);
    for (const auto& [name, fps] : collector.fps)
        if (clear > 0 && fps > 0 && figureName(name) != "clear_only")
            std::printf("{\"figure\": \"render_clear_only_over_%s\", \"ratio\": %.2f}\n", figureName(name).c_str(),
                        clear / fps);
    benchmark::Shutdown();
    return 0;
}
