// A camera moved by held on-screen buttons: circles a centre object, rises or sinks, zooms.
// Each step is per frame, not per second, and nothing limits the height or the field of view.
// Of two opposite flags held together the first of each pair (left, up, in) wins.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

class GARAGE_CameraControl : public zw::Component {
    ZW_COMPONENT(GARAGE_CameraControl)
public:
    zw::Ref<zw::SceneObject> rotationCenter; // what the camera circles
    float rotationSpeed = 1;                 // degrees per frame; /50 is the vertical step in units
    bool isRotatingLeft = false;
    bool isRotatingRight = false;
    bool isRotatingUp = false;
    bool isRotatingDown = false;
    bool isZoomingIn = false;
    bool isZoomingOut = false;
    zw::Ref<zw::Camera> Current_camera;

    // Turns the camera to look at the centre; logs both references when either is missing.
    void lookOnRotationCenter();

    // Any of the six movements is held.
    bool anyHeld() const {
        return isRotatingLeft || isRotatingRight || isRotatingUp || isRotatingDown || isZoomingIn || isZoomingOut;
    }

    void onLateUpdate() override;
    void reflect(zw::Reflect& r) override;
};
