/*
 * Turns the placement of the race anchors into three plain numbers at start and exposes them, with
 * the anchors, to reflection. The numbers are read once, so later movement of the car or its
 * anchors does not change them. A missing anchor leaves the values it would have supplied as they
 * were.
 */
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
    r.field("EngineCamPositions", EngineCamPositions);
    r.field("EngineCamTargets", EngineCamTargets);
    r.field("TransmissionCamPosition", TransmissionCamPosition);
    r.field("TransmissionCamTarget", TransmissionCamTarget);
    r.field("CoolingCamPosition", CoolingCamPosition);
    r.field("CoolingCamTarget", CoolingCamTarget);
    r.field("WheelsCamPosition", WheelsCamPosition);
    r.field("WheelsCamTarget", WheelsCamTarget);
    r.field("ArmorCamPositions", ArmorCamPositions);
    r.field("ArmorCamTargets", ArmorCamTargets);
    r.field("WeaponCamPosition", WeaponCamPosition);
    r.field("WeaponCamTarget", WeaponCamTarget);
    r.field("SpoilerCamPosition", SpoilerCamPosition);
    r.field("SpoilerCamTarget", SpoilerCamTarget);
    r.field("NO2CamPosition", NO2CamPosition);
    r.field("NO2CamTarget", NO2CamTarget);
    // onStart overwrites these three whenever the matching anchor is set.
    r.field("Height", Height);
    r.field("Distance", Distance);
    r.field("GameLookAtHeight", GameLookAtHeight);
    r.field("GarageMainCameraPosition", GarageMainCameraPosition);
    r.field("GarageMainCameraTarget", GarageMainCameraTarget);
    r.field("GameCameraPosition", GameCameraPosition);
    r.field("GameCameraTarget", GameCameraTarget);
    r.field("CameraRadiusInShop", CameraRadiusInShop);
}
