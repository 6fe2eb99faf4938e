// The world the game runs in, put together in one place for the executable and for tests, so a
// test's world has the same systems in the same order as the game's.
//
// The order is the order each frame phase visits them (see engine/core/System.h): input first,
// so everything after sees this frame's keys; the notice display before the UI, so a new
// notice's label is laid out the frame it appears; the UI before the renderer, so the overlay
// is filled before it is drawn; the scene manager last, so a scene switch asked for during a
// frame happens after everything else has finished with the old scene.
#pragma once

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputBackend.h"

namespace zw {

class InputUiSource;
class Input;
class NoticeDisplay;
class PhysicsWorld;
class RenderSystem;
class SceneManager;
class SoundSystem;
class TypeRegistry;
class UiSystem;

// Every engine module's component types (scene, physics, render, UI, sound). The game adds its
// own after these.
void registerEngineTypes(TypeRegistry& r);

struct WorldOptions {
    std::string assetsDir;               // scenes and templates; its physics.json, if any, is read
    std::unique_ptr<InputBackend> input; // null: no input at all
    // Null renderer and null sound, and scenes loaded in the background finish at once (the run
    // is frame-exact). Otherwise the GL renderer (its context must be current) and the sound
    // device, if there is one.
    bool headless = true;
    int width = 1280, height = 720; // the GL drawable, in pixels
    float renderScale = 1;          // the 3D views' size over the drawable's (see RenderSystem)
};

class GameWorld {
public:
    // Check ok() after: the collision matrix or the renderer can fail.
    explicit GameWorld(WorldOptions options);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    bool ok() const { return error_.empty(); }
    // One line naming what failed.
    const std::string& error() const { return error_; }
    // The failure is the GL renderer's (not the assets').
    bool rendererFailed() const { return rendererFailed_; }

    // A new window size: the renderer's viewport and the UI's screen.
    void resize(int width, int height);

    World& world() { return world_; }
    Input& input() { return *input_; }
    UiSystem& ui() { return *ui_; }
    PhysicsWorld& physics() { return *physics_; }
    SoundSystem& sound() { return *sound_; }
    RenderSystem& render() { return *render_; }
    SceneManager& scenes() { return *scenes_; }

private:
    std::string error_;
    bool rendererFailed_ = false;
    std::unique_ptr<InputUiSource> uiSource_; // before the world: the UI reads through it
    World world_;
    Input* input_ = nullptr;
    UiSystem* ui_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    SoundSystem* sound_ = nullptr;
    RenderSystem* render_ = nullptr;
    SceneManager* scenes_ = nullptr;
};

} // namespace zw
