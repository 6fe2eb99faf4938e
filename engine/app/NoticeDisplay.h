// NoticeDisplay: puts App::notify() lines on screen, at the top centre over everything else, for a
// few seconds of real time (a paused game still shows them). A newer notice replaces the one
// shown. Headless runs have it too, so tests can see what the player would.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace zw {

class SceneObject;

class NoticeDisplay : public System {
public:
    static constexpr float kSeconds = 4;

    // Phase 1: shows a notice that is new since the last frame, hides one whose time is up.
    void pollInput(World& w) override;

    // The label on screen now, or null.
    SceneObject* shown() const { return root_.get(); }

private:
    std::uint64_t serial_ = 0; // of the notice last shown
    Ref<SceneObject> root_;
    float hideAt_ = 0;         // world.time().unscaledNow
};

} // namespace zw
