// Shrinks what is left of a knocked-down thing out of sight before it is cleared away, instead of
// letting it vanish at once: `after` seconds of game time from its start, the meshes of its
// hierarchy (the objects that draw and carry no collider, so the physics shapes stay as they
// are) shrink to nothing over `over` seconds.
//
// What no camera can see stops moving: a body of the hierarchy that lies behind every camera, or
// under the bottom of its view (the race camera trails the car, high, looking ahead and down, so
// what the car has just passed and left behind), turns kinematic where it is, and moves on from
// there should a camera come back to it (before it can see it). Nothing watches it fall, and a
// tumbling rag doll on the ground mesh costs the physics more than the rest of the race.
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
    // Stops the bodies that no camera can see and lets those go that one may see again; nothing
    // without a camera.
    void stopWhatIsOutOfSight();

    struct Piece {
        zw::Ref<zw::RigidBody> body;
        bool stopped = false; // made kinematic here (not by anyone else)
    };
    std::vector<Look> looks_;
    std::vector<Piece> pieces_; // the hierarchy's bodies, found at the first look
    bool foundBodies_ = false;
    float startedAt_ = 0;
    int framesToLook_ = 0;
};
