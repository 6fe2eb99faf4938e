/*
 * Moves a camera a fixed step in each late update for as long as the matching flags stay set.
 * Circling, height and zoom are tested separately, so one of each can act in the same frame.
 */
#include "game/garage/GARAGE_CameraControl.h"

#include <string>

#include "engine/core/Log.h"

namespace {

std::string textOf(const zw::SceneObject* o) { return o ? o->name() : std::string("null"); }

} // namespace

void GARAGE_CameraControl::onLateUpdate() {
    if (!Current_camera) return;
    zw::Transform& cam = Current_camera->transform();
    // Only circling needs the centre; height and zoom go on working without one.
    if (rotationCenter) {
        const zw::Vec3 centre = rotationCenter->transform().position();
        if (isRotatingLeft) cam.rotateAround(centre, zw::Vec3::up(), rotationSpeed);
        else if (isRotatingRight) cam.rotateAround(centre, zw::Vec3::up(), -rotationSpeed);
    }
    // A rotationSpeed of 1 moves the camera 0.02 units a frame, so changing the turning speed
    // changes the climbing speed too.
    if (isRotatingUp) cam.translate({0, rotationSpeed / 50, 0}, true);
    else if (isRotatingDown) cam.translate({0, -rotationSpeed / 50, 0}, true);
    // A smaller field of view magnifies the picture, hence the minus for zooming in.
    if (isZoomingIn) Current_camera->fieldOfView -= 1;
    else if (isZoomingOut) Current_camera->fieldOfView += 1;
}

void GARAGE_CameraControl::lookOnRotationCenter() {
    if (Current_camera && rotationCenter) {
        Current_camera->transform().lookAt(rotationCenter->transform().position());
        return;
    }
    const std::string self = object().name();
    zw::log(self + ": Camera = " + (Current_camera ? Current_camera->object().name() : std::string("null")));
    zw::log(self + ": rotationCenter = " + textOf(rotationCenter.get()));
}

void GARAGE_CameraControl::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, rotationCenter, rotationSpeed, isRotatingLeft, isRotatingRight, isRotatingUp, isRotatingDown,
              isZoomingIn, isZoomingOut, Current_camera);
    r.method("lookOnRotationCenter", &GARAGE_CameraControl::lookOnRotationCenter);
}
