/*
 * Turns pointer presses into one flag on the garage camera. Starting finds the camera component;
 * press and release both pass through setFlag, which writes the flag chosen by the button's type.
 */
#include "game/garage/ExtendedButton.h"

#include "engine/core/World.h"

void ExtendedButton::onStart() {
    zw::SceneObject* holder = world().find("EventSystem");
    cameraControl = holder ? holder->get<GARAGE_CameraControl>() : nullptr;
}

void ExtendedButton::setFlag(bool on) {
    // Without the EventSystem object or its camera component, presses do nothing.
    if (!cameraControl) return;
    GARAGE_CameraControl& c = *cameraControl;
    switch (buttonCameraControlType) {
    case ControlType::Up: c.isRotatingUp = on; break;
    case ControlType::Down: c.isRotatingDown = on; break;
    case ControlType::Right: c.isRotatingRight = on; break;
    case ControlType::Left: c.isRotatingLeft = on; break;
    case ControlType::In: c.isZoomingIn = on; break;
    case ControlType::Out: c.isZoomingOut = on; break;
    }
}

void ExtendedButton::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, cameraControl, buttonCameraControlType);
}
