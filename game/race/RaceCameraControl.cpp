/*
 * Moves the camera after the frame's updates, asking RaceControl for the car anew each time. The
 * first frame with a car and both anchors measures the offset; later frames reuse it until
 * getStartPosition is set again.
 */
#include "game/race/RaceCameraControl.h"

#include "game/race/RaceControl.h"
#include "game/vehicle/CarCameraControl.h"

void RaceCameraControl::onLateUpdate() {
    if (!MainCamera || !RaceController) return;
    auto* race = RaceController->get<RaceControl>();
    if (!race || !race->currentCar) return; // before a car exists the camera is left alone
    zw::SceneObject& car = *race->currentCar;
    auto* anchors = car.getInChildren<CarCameraControl>(true);
    if (!anchors || !anchors->GameCameraPosition || !anchors->GameCameraTarget) return;
    const zw::Vec3 carAt = car.transform().position();
    // A car at y 1, z 10 with its anchor at y 6, z 2 gives height 5 and dz -8.
    if (getStartPosition) {
        cameraPosition = anchors->GameCameraPosition->transform().position();
        height = cameraPosition.y - carAt.y;
        dz = cameraPosition.z - carAt.z;
        getStartPosition = false;
    }
    zw::Transform& cam = MainCamera->transform();
    cam.setPosition({carAt.x, carAt.y + height, carAt.z + dz});
    targetPosition = anchors->GameCameraTarget->transform().position();
    cam.lookAt(targetPosition, zw::Vec3::up());
}

void RaceCameraControl::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, MainCamera, RaceController, getStartPosition, dz, height, targetPosition, cameraPosition);
}
