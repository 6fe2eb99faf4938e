// What a runner calls around each frame: the automation harness, or nothing.
#pragma once

namespace zw {

class World;

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Before world.frame(): queue this frame's input. False stops the run before this frame.
    virtual bool beforeFrame(World&) { return true; }
    // After world.frame() and before the picture is shown. False stops the run after this frame.
    virtual bool afterFrame(World&) { return true; }
};

} // namespace zw
