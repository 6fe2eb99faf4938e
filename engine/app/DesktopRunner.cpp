#include "engine/app/DesktopRunner.h"

#include "engine/io/App.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstdlib>

#include <SDL.h>

namespace zw {

DesktopRunner::~DesktopRunner() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (padsInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopRunner::displayAvailable() {
#ifdef __EMSCRIPTEN__
    return true; // the page's canvas
#endif
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && v[0];
    };
    // A driver chosen by hand (offscreen, kmsdrm...) is the caller's business.
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

namespace {

// Sizes every GL 3.3 desktop driver draws; past them the driver is asked.
constexpr int kSizeEveryDriverDraws = 4096;

// The largest viewport the GL driver draws, from a small hidden window of its own (the real
// window, at the size asked for, could already cost the memory this check is there to save).
// 0 when it cannot be found out.
int maxViewportSide() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return 0;
    int side = 0;
    if (SDL_GLContext ctx = SDL_GL_CreateContext(probe)) {
        using GetIntegerv = void (*)(unsigned, int*);
        constexpr unsigned kMaxViewportDims = 0x0D3A; // GL_MAX_VIEWPORT_DIMS
        if (auto get = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"))) {
            int dims[2] = {0, 0};
            get(kMaxViewportDims, dims);
            side = std::min(dims[0], dims[1]);
        }
        SDL_GL_DeleteContext(ctx);
    }
    SDL_DestroyWindow(probe);
    return side;
}

} // namespace

bool DesktopRunner::open(const WindowOptions& o, std::string& error) {
    sizeRefused_ = false;
    // Left to itself SDL would settle on a backend that never shows a window, and the game would
    // run unseen with nothing said.
    if (!displayAvailable()) {
        error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    videoInit_ = true;
    // Game controllers are optional: without the subsystem the keyboard still drives.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) padsInit_ = true;
#ifdef __EMSCRIPTEN__
    // WebGL 2, which is GLES 3.0; the shaders are translated for it (GlslDialect.h).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    if (!o.fullscreen && (o.width > kSizeEveryDriverDraws || o.height > kSizeEveryDriverDraws)) {
        const int side = maxViewportSide();
        if (side > 0 && (o.width > side || o.height > side)) {
            error = "--size: " + std::to_string(o.width) + "x" + std::to_string(o.height) +
                    " is past the largest viewport the GL driver draws (" + std::to_string(side) + "x" +
                    std::to_string(side) + ")";
            sizeRefused_ = true;
            return false;
        }
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
#ifdef __EMSCRIPTEN__
    // The canvas at the screen's own pixels, so the HUD is sharp on a phone; the 3D view's
    // share of them follows renderScaleNow().
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    fullscreen_ = o.fullscreen;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(window_);
    if (!ctx) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    context_ = ctx;
    SDL_GL_MakeCurrent(window_, ctx);
    // Without vsync (common on virtual displays) nothing is said: run() holds the frame rate to
    // the display's itself, so the player sees no difference.
    vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
    return true;
}

double DesktopRunner::framePeriod() const {
    if (vsync_ || !window_) return 0;
    SDL_DisplayMode mode;
    const int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    return 1.0 / hz;
}

void DesktopRunner::drawableSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

RunResult DesktopRunner::run(World& world, FrameDriver* driver, RunLimits limits) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    int shownW = -1, shownH = -1;
    // A drawn frame is shown just before the next one is drawn, so whenever the loop stops the
    // last frame is still in the back buffer for a screenshot.
    bool drawn = false;
    const double pacing = limits.fixedDt <= 0 ? framePeriod() : 0;
    return runFrames(world, driver, limits.frames, [&](std::int64_t frame) {
        if (drawn) SDL_GL_SwapWindow(window_);
        if (pacing > 0 && frame > 0) {
            // Real time without vsync would spin as fast as the GPU allows; wait out the frame.
            const Uint64 due = last + static_cast<Uint64>(pacing * freq);
            Uint64 now = SDL_GetPerformanceCounter();
            while (now < due) {
                const double ms = (due - now) * 1000.0 / freq;
                SDL_Delay(ms >= 2 ? static_cast<Uint32>(ms - 1) : 0);
                now = SDL_GetPerformanceCounter();
            }
        }
        // The game's own fullscreen switch (its options); the window follows between frames.
        const bool wantFull = App::fullscreenWanted(fullscreen_);
        if (wantFull != fullscreen_ && window_) {
            if (SDL_SetWindowFullscreen(window_, wantFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = wantFull;
            else App::setFullscreen(fullscreen_); // refused: the options show what the window is
        }
        followDrawableSize(shownW, shownH);
        followRenderScale(world);

        float dt = limits.fixedDt;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (dt <= 0) dt = frame == 0 ? 1.0f / 60.0f : static_cast<float>((now - last) / freq);
        last = now;
        drawn = true; // world.frame() follows at once
        return dt;
    });
}

float DesktopRunner::renderScaleNow() const {
    if (const float wanted = App::renderScaleWanted(); wanted > 0) return wanted;
    if (pixelRatioCap_ <= 0 || !window_) return automaticScale_;
    int w = 0, h = 0, drawW = 0, drawH = 0;
    SDL_GetWindowSize(window_, &w, &h);
    drawableSize(drawW, drawH);
    return RenderScale::forPixelRatio(w > 0 ? static_cast<float>(drawW) / static_cast<float>(w) : 1.0f, pixelRatioCap_);
}

void DesktopRunner::followRenderScale(World& world) {
    RenderSystem* render = RenderSystem::of(world);
    const float scale = renderScaleNow();
    if (render && render->renderScale() != scale) render->setRenderScale(scale);
}

void DesktopRunner::followDrawableSize(int& shownW, int& shownH) {
    int w = 0, h = 0;
    drawableSize(w, h);
    if ((w != shownW || h != shownH) && w > 0 && h > 0) {
        shownW = w;
        shownH = h;
        if (onResize_) onResize_(w, h);
    }
}

} // namespace zw
