#include "game/vehicle/CarCameraControl.h"

#include <cmath>

void CarCameraControl::onStart() {
    // Both race anchors are required on every car; a template without them is broken data, so
    // leave the defaults rather than read through an empty reference.
    if (GameCameraPosition) {
        // These are world coordinates, not offsets from the car: an anchor at y 3, z -7 gives
        // Height 3 and Distance 7, which describes the car's own layout only if it starts at the
        // world origin.
        const zw::Vec3 p = GameCameraPosition->transform().position();
        Height = p.y;
        Distance = std::fabs(p.z);
    }
    if (GameCameraTarget) GameLookAtHeight = GameCameraTarget->transform().position().y;
}

void CarCameraControl::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, EngineCamPositions, EngineCamTargets, TransmissionCamPosition, TransmissionCamTarget,
              CoolingCamPosition, CoolingCamTarget, WheelsCamPosition, WheelsCamTarget, ArmorCamPositions,
              ArmorCamTargets, WeaponCamPosition, WeaponCamTarget, SpoilerCamPosition, SpoilerCamTarget,
              NO2CamPosition, NO2CamTarget, Height, Distance, GameLookAtHeight, GarageMainCameraPosition,
              GarageMainCameraTarget, GameCameraPosition, GameCameraTarget, CameraRadiusInShop);
}
