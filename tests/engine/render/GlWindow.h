// A hidden SDL window with a current GL 3.3 core context, for tests that draw.
#pragma once

#include <string>

#include <SDL.h>

namespace zw::test {

// Opens SDL video, a hidden window and a GL context in that order, and stops at the first step
// that fails, leaving the reason in why and ok returning false. A caller has to check ok before
// drawing or swapping. The destructor takes down just what was reached, context before window, and
// copying is barred because two owners would free the same handles.
class GlWindow {
public:
    GlWindow(int width, int height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why_ = std::string("no video: ") + SDL_GetError();
            return;
        }
        video_ = true;
        // These attributes are read when the window and context are made, so setting them later
        // has no effect on this window.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("zedway test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) {
            why_ = std::string("no window: ") + SDL_GetError();
            return;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            why_ = std::string("no GL 3.3 core context: ") + SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(window_, context_);
        // Swaps then don't wait for the display's refresh.
        SDL_GL_SetSwapInterval(0);
    }
    ~GlWindow() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_Quit(); // all of SDL, so its D-Bus connection is closed too
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& why() const { return why_; }
    SDL_Window* window() const { return window_; }
    void swap() const { SDL_GL_SwapWindow(window_); }

private:
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string why_;
};

} // namespace zw::test
