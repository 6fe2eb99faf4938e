// The garage camera: circles the car on show about the world's vertical axis (x = 0, z = 0).
// Three ways of moving, checked in this order every frame after the other updates:
//   - a drag: a finger (the second one when two are down) or the held mouse inside the active
//     zone keeps the camera circling at the main view's height, faster the further the pointer
//     is from where it went down;
//   - the main view: eases toward the car's GarageMainCameraPosition, looking at its target;
//   - a fly-to after a purchase, in three stages: out to the orbit circle at the present height,
//     along the circle to the part's side, then in to the part's close view, which it holds.
// Each stage tests its own flag, so a stage that ends hands over to the next in the same frame.
// While a hold button of the button-driven camera is down none of them runs, and the main view
// stays off afterwards: the camera stays where the player turned it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"

class CarCameraControl;

class GarageCameraControl : public zw::Component {
    ZW_COMPONENT(GarageCameraControl)
public:
    zw::Ref<zw::Camera> ActiveCamera;
    zw::Ref<zw::SceneObject> GarageController; // carries GarageControl, whose currentCar is on show
    float CameraSpeed = 0;                     // orbit speed: degrees per second per pixel of drag
    float Radius = 0;                          // orbit radius, the car's CameraRadiusInShop
    float CameraHeight = 0;                    // world y of the camera on the orbit circle
    zw::Ref<CarCameraControl> carCameraControl;
    zw::Ref<zw::SceneObject> CamPosition; // the pose dampTheCam eases toward (a transform's object)
    zw::Ref<zw::SceneObject> camPositionObject;
    zw::Ref<zw::SceneObject> camStartRadiusPositionObject;
    float smooth = 0.5f; // smoothing time of every damping step, seconds
    float lerpX = 0, lerpY = 0, lerpZ = 0;
    float lerpaX = 0, lerpaY = 0, lerpaZ = 0;
    float lerpAlpfa = 0;
    zw::Ref<zw::SceneObject> StartRadiusPosition; // pose of the first fly-to stage
    zw::Ref<zw::SceneObject> FinishPosition;      // the position anchor of the current fly-to
    bool showMainView = true;
    bool showStartRadiusPosition = false;
    bool showFinishRadiusPosition = false;
    bool showFinishPosition = false;
    bool moveCamByTouch = false;
    float x1 = 0, z1 = 0;
    float alpha = 0, betta = 0;
    float alpha_touch = 0, betta_touch = 0;
    float camX = 0, camY = 0, camZ = 0, aX = 0, aY = 0, aZ = 0;
    zw::Vec2 oldTouchPoint{0, 0};
    zw::Vec2 newTouchPoint{0, 0};

    // Starts a fly-to toward `cameraPositionObject`, looking at `cameraPositionTarget`; ignored
    // while one runs, and when the camera already stands at the anchor (to the nearest unit).
    void goToCameraPosition(zw::SceneObject& cameraPositionObject, zw::SceneObject& cameraPositionTarget);
    void ShowShopMainCamera();
    // Inside the middle three fifths across and below the top fifth (y counted from the bottom).
    bool touchIsInsideOfActiveZone(zw::Vec2 touchPoint) const;
    void dampTheCam();

    // The orbit point of angle `degrees` with sine and cosine cut to 1/precision (halves to even).
    zw::Vec3 orbitPoint(float degrees, float precision) const;

    void onStart() override;
    void onLateUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    // A hold button of the button-driven camera is down.
    bool holdButtonsTurning();
    void pointerInput();
    void dragOrbit();
    void mainView();
    void flyOut();
    void flyAlong();
    void flyIn();
    // The car's anchors, fetched afresh: the shown car changes when the player scrolls.
    CarCameraControl* shownCarAnchors();
    zw::Transform* cameraTransform() const;
};
