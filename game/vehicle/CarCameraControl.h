// The camera anchors every car carries: where the race and garage cameras stand and what they
// look at for this car, and the radius of the garage orbit. The anchors are objects inside the
// car's own hierarchy, so they move with it. Nothing here moves anything.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class CarCameraControl : public zw::Component {
    ZW_COMPONENT(CarCameraControl)
public:
    // Close views of the motor, one pair per motor level a purchase can reach.
    std::vector<zw::Ref<zw::SceneObject>> EngineCamPositions;
    std::vector<zw::Ref<zw::SceneObject>> EngineCamTargets;
    zw::Ref<zw::SceneObject> TransmissionCamPosition;
    zw::Ref<zw::SceneObject> TransmissionCamTarget;
    zw::Ref<zw::SceneObject> CoolingCamPosition;
    zw::Ref<zw::SceneObject> CoolingCamTarget;
    zw::Ref<zw::SceneObject> WheelsCamPosition;
    zw::Ref<zw::SceneObject> WheelsCamTarget;
    // Close views of the armor, one pair per armor level a purchase can reach.
    std::vector<zw::Ref<zw::SceneObject>> ArmorCamPositions;
    std::vector<zw::Ref<zw::SceneObject>> ArmorCamTargets;
    zw::Ref<zw::SceneObject> WeaponCamPosition;
    zw::Ref<zw::SceneObject> WeaponCamTarget;
    zw::Ref<zw::SceneObject> SpoilerCamPosition;
    zw::Ref<zw::SceneObject> SpoilerCamTarget;
    zw::Ref<zw::SceneObject> NO2CamPosition;
    zw::Ref<zw::SceneObject> NO2CamTarget;
    float Height = 0;           // world y of GameCameraPosition when the component started
    float Distance = 0;         // |world z| of GameCameraPosition when the component started
    float GameLookAtHeight = 0; // world y of GameCameraTarget when the component started
    zw::Ref<zw::SceneObject> GarageMainCameraPosition;
    zw::Ref<zw::SceneObject> GarageMainCameraTarget;
    zw::Ref<zw::SceneObject> GameCameraPosition; // the race camera's stand; also the culling's centre
    zw::Ref<zw::SceneObject> GameCameraTarget;   // the race camera's aim point
    float CameraRadiusInShop = 0;                // garage orbit radius, world units

    zw::Ref<zw::SceneObject> getGameCameraPosition() const { return GameCameraPosition; }
    zw::Ref<zw::SceneObject> getGameCameraTarget() const { return GameCameraTarget; }

    void onStart() override;
    void reflect(zw::Reflect& r) override;
};
