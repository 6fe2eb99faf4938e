// SceneErrorWatch: stops the run when a scene switch fails on a bad scene file (bad assets,
// status 2). A switch to a scene that is not there is logged by the scene manager and the game
// stays where it is.
#pragma once

#include <string>

#include "engine/app/FrameDriver.h"
#include "engine/scene/SceneManager.h"

namespace zw {

class SceneErrorWatch final : public FrameDriver {
public:
    // The driver it stands in front of (the script player), if any.
    void watchOver(FrameDriver* inner) { inner_ = inner; }

    bool beforeFrame(World& w) override { return !inner_ || inner_->beforeFrame(w); }
    bool afterFrame(World& w) override {
        const SceneManager& scenes = SceneManager::of(w);
        const std::string& err = scenes.lastError();
        if (!err.empty() && !scenes.lastErrorIsMissingScene()) {
            error = err;
            return false;
        }
        return !inner_ || inner_->afterFrame(w);
    }
    std::string error;

private:
    FrameDriver* inner_ = nullptr;
};

} // namespace zw
