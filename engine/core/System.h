// A System is an engine service the World calls at fixed points of the frame: input, physics,
// rendering, sound and scene switching plug in here, so the core knows none of them.
//
// Within each phase the systems are called in the order they were added, and that order
// matters: input before everything that reads it, or they see last frame's keys; the UI before
// the renderer, or the renderer draws last frame's overlay and the HUD lags a frame behind.
// engine/app/WorldAssembly puts the game's systems together in the right order.
#pragma once

namespace zw {

class World;

class System {
public:
    virtual ~System() = default;
    virtual void addedTo(World&) {}                   // once, as World::addSystem files it
    virtual void pollInput(World&) {}                 // phase 1
    virtual void physicsStep(World&, float /*dt*/) {} // phase 4, after onPhysicsStep; contact hooks too
    virtual void render(World&) {}                    // phase 8
    virtual void endFrame(World&) {}                  // phase 9, after the destroys
};

} // namespace zw
