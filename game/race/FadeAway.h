// Shrinks what is left of a knocked-down thing out of sight before it is cleared away, instead of
// letting it vanish at once: `after` seconds of game time from its start, the meshes of its
// hierarchy (the objects that draw and carry no collider, so the physics shapes stay as they
// are) shrink to nothing over `over` seconds.
//
// What no camera can see any more stops moving: a body of the hierarchy that lies behind every
// camera (the race camera trails the car and looks ahead, so what the car has left behind) turns
// kinematic and rests there until it is cleared away. Nothing watches it fall, and a tumbling
// rag doll on the ground mesh costs the physics more than the rest of the race put together.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RigidBody.h"

class FadeAway : public zw::Component {
    ZW_COMPONENT(FadeAway)
public:
    float after = 1.4f;
    float over = 0.6f;

    // The size left, as a fraction, `t` seconds after the start.
    float sizeAt(float t) const;

    void onStart() override;
    void onUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    struct Look {
        zw::Ref<zw::SceneObject> object;
        zw::Vec3 scale;
    };
    // Switches to kinematic the bodies that lie behind every camera; none without a camera.
    void stopWhatIsOutOfSight();

    std::vector<Look> looks_;
    std::vector<zw::Ref<zw::RigidBody>> moving_; // the bodies not stopped yet, found at the first look
    bool foundBodies_ = false;
    float startedAt_ = 0;
    int framesToLook_ = 0;
};
