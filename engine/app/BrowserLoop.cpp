// The frame loop in a browser build, and what the page can ask of the running game.
#ifdef __EMSCRIPTEN__

#include <string>
#include <string_view>

#include <SDL.h>
#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "engine/app/DesktopRunner.h"
#include "engine/app/StateDump.h"
#include "engine/app/UiLocator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TouchLayout.h"
#include "engine/ui/UiSystem.h"

namespace zw {

namespace {

struct BrowserLoop {
    World* world = nullptr;
    FrameDriver* driver = nullptr;
    RunLimits limits;
    std::function<float(std::int64_t)> prepare;
    std::function<int(const RunResult&)> finished;
    RunResult result;
};

// One loop per page; it outlives every frame it runs.
BrowserLoop gLoop;

void tick(void*) {
    if (runOneFrame(*gLoop.world, gLoop.driver, gLoop.limits.frames, gLoop.prepare, gLoop.result)) return;
    emscripten_cancel_main_loop();
    const int status = gLoop.finished ? gLoop.finished(gLoop.result) : 0;
    gLoop.world = nullptr; // the page may still ask for the state; the run is over
    EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, status);
}

} // namespace

void DesktopRunner::runInBrowser(World& world, FrameDriver* driver, RunLimits limits,
                                 std::function<int(const RunResult&)> finished) {
    // Scenes after the menu arrive as the page fetches them: a switch waits for their files.
    if (auto* scenes = world.system<SceneManager>())
        scenes->setFilesReady([](const std::string& scene) {
            return EM_ASM_INT({ return !Module.sceneFilesReady || Module.sceneFilesReady(UTF8ToString($0)) ? 1 : 0; },
                              scene.c_str()) != 0;
        });
    gLoop.world = &world;
    gLoop.driver = driver;
    gLoop.limits = limits;
    gLoop.finished = std::move(finished);
    gLoop.result = RunResult{};
    gLoop.prepare = [this, fixedDt = limits.fixedDt, last = 0.0, shownW = -1, shownH = -1](std::int64_t frame) mutable {
        // The page resizes the canvas with the window (or the phone's turn); SDL follows it.
        followDrawableSize(shownW, shownH);
        followRenderScale(*gLoop.world);
        // The touch layout's sizes are in page pixels: follow the canvas's pixels per page pixel,
        // which the page changes with the window and its render scale.
        if (TouchLayout::on())
            TouchLayout::setPixelRatio(static_cast<float>(EM_ASM_DOUBLE({
                const c = Module.canvas;
                return c.clientWidth > 0 ? c.width / c.clientWidth : 1;
            })));
        const double now = emscripten_get_now() / 1000.0;
        float dt = fixedDt;
        if (dt <= 0) dt = frame == 0 ? 1.0f / 60.0f : static_cast<float>(now - last);
        last = now;
        return dt;
    };
    // 0 frames per second: every animation frame of the page. Simulating an infinite loop keeps
    // the caller's stack, and with it the world, alive.
    emscripten_set_main_loop_arg(tick, nullptr, 0, 1);
}

} // namespace zw

// The state dump of the running game as JSON text, for the page and its tests, with the frame
// count and the 3D view's scale; "null" before the game has started and after it has ended. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zedway_state_dump() {
    static std::string text;
    if (!zw::gLoop.world) {
        text = "null";
        return text.c_str();
    }
    auto state = zw::dumpState(*zw::gLoop.world, zw::TypeRegistry::global());
    // What the page's frame-rate checks read: the game's own frame count and the 3D view's scale.
    state["frame"] = zw::gLoop.world->time().frameCount;
    if (const zw::RenderSystem* render = zw::RenderSystem::of(*zw::gLoop.world)) state["renderScale"] = render->renderScale();
    text = state.dump();
    return text.c_str();
}

// Starts loading the scene named `name` in the background, as the game's loaders do when a
// button asks for a level; for tests that time a level's start on a slow link. Nothing when no
// game runs or no such scene is listed.
extern "C" EMSCRIPTEN_KEEPALIVE void zedway_load_scene(const char* name) {
    if (!zw::gLoop.world || !name) return;
    if (auto* scenes = zw::gLoop.world->system<zw::SceneManager>()) scenes->loadInBackground(std::string(name));
}

// Where a player would touch an active UI object named `name`: "[x, y]" in canvas pixels, y from
// the bottom as the game counts it; "null" when there is no such object laid out. For tests
// that touch the page as a player does. "OnScreenKeyboard/KEY" names a key of the on-screen
// keyboard while it is shown ("a", "7", "Shift", "Space", "Backspace", "Done").
extern "C" EMSCRIPTEN_KEEPALIVE const char* zedway_ui_point(const char* name) {
    static std::string text;
    text = "null";
    const std::string_view keyPrefix = "OnScreenKeyboard/";
    if (zw::gLoop.world && name && std::string_view(name).starts_with(keyPrefix)) {
        const zw::UiSystem* ui = zw::UiSystem::of(*zw::gLoop.world);
        const zw::OnScreenKeyboard* keys = ui ? ui->shownKeyboard() : nullptr;
        if (const zw::OnScreenKeyboard::Key* k = keys ? keys->find(name + keyPrefix.size()) : nullptr)
            text = "[" + std::to_string(k->rect.center().x) + ", " + std::to_string(k->rect.center().y) + "]";
    } else if (zw::gLoop.world && name) {
        if (zw::SceneObject* obj = zw::gLoop.world->find(name)) {
            if (const std::optional<zw::Vec2> p = zw::uiLocator()(*zw::gLoop.world, *obj))
                text = "[" + std::to_string(p->x) + ", " + std::to_string(p->y) + "]";
        }
    }
    return text.c_str();
}

// Every control the last layout placed, "[[name, x, y, width, height], …]" in canvas pixels with
// y from the bottom, for the page's tests of what a finger can hit.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zedway_ui_controls() {
    static std::string text;
    nlohmann::json list = nlohmann::json::array();
    if (zw::gLoop.world)
        if (const zw::UiSystem* ui = zw::UiSystem::of(*zw::gLoop.world))
            for (const zw::UiSystem::ControlRect& c : ui->controlRects())
                list.push_back({c.object->name(), c.rect.min.x, c.rect.min.y, c.rect.width(), c.rect.height()});
    text = list.dump();
    return text.c_str();
}

#endif
