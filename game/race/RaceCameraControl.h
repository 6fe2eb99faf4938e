// The race camera: stands at a fixed world offset from the driven car, measured once from the
// car's race-camera anchor, and looks at the car's aim anchor. The offset is in world axes, so
// the camera does not swing round when the car turns; it follows the car's x exactly.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec3.h"

class RaceCameraControl : public zw::Component {
    ZW_COMPONENT(RaceCameraControl)
public:
    zw::Ref<zw::SceneObject> MainCamera;     // the camera object that is moved
    zw::Ref<zw::SceneObject> RaceController; // carries RaceControl, whose currentCar is followed
    bool getStartPosition = true;            // the offset has still to be measured
    float dz = 0;                            // world z offset from the car
    float height = 0;                        // world y offset from the car
    zw::Vec3 targetPosition;                 // last aim point
    zw::Vec3 cameraPosition;                 // the anchor's world position when measured

    void onLateUpdate() override;
    void reflect(zw::Reflect& r) override;
};
