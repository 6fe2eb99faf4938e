// The ghost of the level's best run. While the race runs it records the driven car's pose (and
// its front wheels' turn) at every frame; when the result is booked and the run beats the kept
// one (more money, or as much and farther) it replaces <data dir>/ghosts/<Level>.ghost. A kept
// ghost is drawn as a see-through copy of the car's look that drives the recorded line on the
// race's own clock: no body, no collider, no effect on the race; its root is tagged "Ghost".
// A damaged or foreign ghost file is ignored with one log line and replaced by the next run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"
#include "engine/render/Material.h"
#include "game/race/GhostRun.h"
#include "game/race/RaceControl.h"

class GhostCar : public zw::Component {
    ZW_COMPONENT(GhostCar)
public:
    // After the race controller has spawned the car.
    static constexpr int executionOrder = 20;

    zw::Ref<zw::SceneObject> raceController;
    zw::Asset<zw::Material> ghostMaterial; // see-through; every part of the ghost wears it
    bool showGhost = true;                  // draw the kept ghost, when the player's option is on too
                                            // (recording goes on regardless)
    std::string levelName;                  // whose ghost; empty: the active scene's name

    // The pose a run shows at race time `t`: between the two frames around it, or the last.
    static GhostFrame poseAt(const GhostRun& run, float t);

    const std::optional<GhostRun>& kept() const { return kept_; }
    const GhostRun& recording() const { return recording_; }
    zw::SceneObject* ghost() const { return ghost_.get(); }

    void onStart() override;
    void onLateUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    void buildGhost(zw::SceneObject& car);
    void copyLook(zw::SceneObject& from, zw::SceneObject& to);
    void showAt(float t);
    void record(zw::SceneObject& car, const CarPhysicsControl& sim, float t);
    void finish(const RaceControl& race);

    zw::Ref<RaceControl> race_;
    std::string level_;
    std::optional<GhostRun> kept_;
    GhostRun recording_;
    zw::Ref<zw::SceneObject> ghost_;
    struct Wheel {
        zw::Ref<zw::SceneObject> object;
        zw::Quat rest;
    };
    std::vector<Wheel> frontWheels_;
    bool started_ = false, finished_ = false;
    float raceTime_ = 0;
};
