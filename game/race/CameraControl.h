// A plain follower: keeps its object at the offset from `player` it had when it started. The
// rotation is never touched.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec3.h"

class CameraControl : public zw::Component {
    ZW_COMPONENT(CameraControl)
public:
    zw::Ref<zw::SceneObject> player; // the object followed
    zw::Vec3 offset;                 // own position minus the player's, measured at start

    void onStart() override;
    void onLateUpdate() override;
    void reflect(zw::Reflect& r) override;
};
