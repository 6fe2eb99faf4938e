// DesktopRunner: the SDL window with its OpenGL 3.3 core context, and the frame loop that shows
// each frame. Stops cleanly when the window is closed, App::quit() is called, the frame limit
// is reached or the driver says stop. The last frame is left unshown in the back buffer, so a
// screenshot taken after run() sees it.
#pragma once

#include <functional>
#include <string>

#include "engine/app/FrameDriver.h"
#include "engine/app/Runner.h"

struct SDL_Window;

namespace zw {

class World;

struct WindowOptions {
    std::string title = "Zedway";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

class DesktopRunner {
public:
    DesktopRunner() = default;
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;
    ~DesktopRunner();

    // True when a window could be shown: DISPLAY or WAYLAND_DISPLAY is set, or SDL_VIDEODRIVER
    // names a driver by hand.
    static bool displayAvailable();
    // Opens the window and makes its GL context current. False and `error` when there is no
    // display or no GL 3.3 core context.
    // A size past the largest viewport the GL driver reports is refused too (sizeRefused()):
    // the driver would not draw it whole, and tries anyway at a cost of gigabytes.
    bool open(const WindowOptions& options, std::string& error);
    // The last open() failed on the size asked for, not on the display or the driver.
    bool sizeRefused() const { return sizeRefused_; }

    SDL_Window* window() const { return window_; }
    // The size of the GL drawable in pixels.
    void drawableSize(int& width, int& height) const;
    // Called before a frame whenever the drawable's size has changed (and once at the start).
    void setOnResize(std::function<void(int width, int height)> f) { onResize_ = std::move(f); }

    // The 3D view's scale while the game leaves it to the runner (App::renderScaleWanted() 0):
    // `scale`, or with a `pixelRatioCap` above 0 the drawable's pixels per window unit capped at
    // that (RenderScale::forPixelRatio), followed as the screen changes.
    void setAutomaticRenderScale(float scale, float pixelRatioCap = 0) {
        automaticScale_ = scale;
        pixelRatioCap_ = pixelRatioCap;
    }
    // The scale the 3D view is drawn at now, by the rule above.
    float renderScaleNow() const;

    // False when the driver refused vsync (or it was not asked for).
    bool vsync() const { return vsync_; }
    // Seconds a real-time frame is held to when there is no vsync: one refresh of the window's
    // display (1/60 when it does not say). 0 with vsync, which paces the frames already.
    double framePeriod() const;

    // fixedDt 0 measures real time between frames, and is held to framePeriod() without vsync.
    // A fixed frame time runs as fast as it can.
    RunResult run(World& world, FrameDriver* driver, RunLimits limits);
#ifdef __EMSCRIPTEN__
    // In a browser the page's own loop calls each frame (run() would never give it back), so this
    // hands the frames to that loop and does not return to the caller: the caller's locals stay
    // alive for the loop. `finished` gets the result when the run stops and returns the exit
    // status, which the page hears through Module.onGameExit(status). Frames are paced by the
    // browser; fixedDt 0 measures real time as run() does.
    void runInBrowser(World& world, FrameDriver* driver, RunLimits limits,
                      std::function<int(const RunResult&)> finished);
#endif

private:
    // Tells onResize_ when the drawable size differs from the one last shown (kept by the caller).
    void followDrawableSize(int& shownW, int& shownH);
    // Gives the world's renderer renderScaleNow() when it differs from what it has.
    void followRenderScale(World& world);
    float automaticScale_ = 1;
    float pixelRatioCap_ = 0;
    bool fullscreen_ = false; // what the window is now
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoInit_ = false;
    bool padsInit_ = false;
    bool vsync_ = false;
    bool sizeRefused_ = false;
    std::function<void(int, int)> onResize_;
};

} // namespace zw
