/*
 * Steers the garage camera by flags that late update reads each frame: easing to the shown car's
 * main view, or a flight in three stages, out to a circle, along it, then in to an anchor.
 * goToCameraPosition works out the circle angles and starts the flight, and each stage raises the
 * next one's flag on arrival. Dragging the pointer orbits the car and cancels both. The easing
 * stages share dampTheCam, which follows whatever object CamPosition names.
 */
#include "game/garage/GarageCameraControl.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "game/garage/GARAGE_CameraControl.h"
#include "game/garage/GarageControl.h"
#include "game/vehicle/CarCameraControl.h"

namespace {

constexpr float kDegToRad = 0.017453292f;

// The origin stands for no recorded point. An accepted pointer can't be mistaken for it, because
// the active zone requires x above a fifth of the width.
bool isNone(zw::Vec2 p) { return p.x == 0 && p.y == 0; }

// Keeps one decimal: 12.34 becomes 123.4, then 123, then 12.3.
float round1(float v) { return zw::roundHalfEven(10 * v) / 10; }

// Each coordinate rounded by `r`, x then z then y, as the stop tests of the fly-to compare them.
template <class R>
bool sameRounded(const zw::Vec3& a, const zw::Vec3& b, R r) {
    return r(a.x) == r(b.x) && r(a.z) == r(b.z) && r(a.y) == r(b.y);
}

} // namespace

void GarageCameraControl::onStart() {
    oldTouchPoint = newTouchPoint = {0, 0};
    showMainView = true;
    showStartRadiusPosition = showFinishRadiusPosition = showFinishPosition = false;
    // dampTheCam eases towards an object's transform, so computed poses need objects to carry
    // them: one for the main view, one for the point where a flight joins the circle.
    camPositionObject = &world().create("camPositionObject");
    camStartRadiusPositionObject = &world().create("camStartRadiusPositionObject");
    StartRadiusPosition = camStartRadiusPositionObject;
}

zw::Transform* GarageCameraControl::cameraTransform() const {
    return ActiveCamera ? &ActiveCamera->transform() : nullptr;
}

CarCameraControl* GarageCameraControl::shownCarAnchors() {
    // Cleared first, so a failed lookup leaves null and not the previous car's anchors.
    carCameraControl = nullptr;
    if (!GarageController) return nullptr;
    auto* garage = GarageController->get<GarageControl>();
    if (!garage || !garage->currentCar) return nullptr;
    // The shown car may have been scrolled away this frame: it is switched off at once, so
    // only the car now on the stand is ever found here.
    if (garage->currentCar->destroying()) return nullptr;
    CarCameraControl* anchors = garage->currentCar->getInChildren<CarCameraControl>(true);
    carCameraControl = anchors;
    return anchors;
}

// The circle lies around the world origin, with 0 degrees on +Z and 90 on +X. Precision sets the
// rounding of sine and cosine: at 45 degrees with precision 100 and Radius 5, x is 5 * 0.71 =
// 3.55.
zw::Vec3 GarageCameraControl::orbitPoint(float degrees, float precision) const {
    const float rad = degrees * kDegToRad;
    const float s = zw::roundHalfEven(precision * std::sin(rad)) / precision;
    const float c = zw::roundHalfEven(precision * std::cos(rad)) / precision;
    return {Radius * s, CameraHeight, Radius * c};
}

bool GarageCameraControl::touchIsInsideOfActiveZone(zw::Vec2 p) const {
    if (!ActiveCamera) return false;
    const float w = static_cast<float>(ActiveCamera->pixelWidth());
    const float h = static_cast<float>(ActiveCamera->pixelHeight());
    // On a 1000 by 500 picture this accepts x between 200 and 800 and y below 400.
    return p.x > 0.2f * w && p.x < 0.8f * w && p.y < 0.8f * h;
}

void GarageCameraControl::dampTheCam() {
    zw::Transform* cam = cameraTransform();
    if (!cam || !CamPosition) return;
    const float dt = world().time().delta;
    const zw::Vec3 at = cam->position();
    const zw::Vec3 to = CamPosition->transform().position();
    const zw::Vec3 angles = cam->eulerAngles();
    const zw::Vec3 toAngles = CamPosition->transform().eulerAngles();
    // Each axis keeps its own speed in a lerp field between frames. The angles use the angle
    // variant, so going from 350 to 10 degrees turns 20 and not 340.
    camX = zw::smoothDamp(at.x, to.x, lerpX, smooth, dt);
    camY = zw::smoothDamp(at.y, to.y, lerpY, smooth, dt);
    camZ = zw::smoothDamp(at.z, to.z, lerpZ, smooth, dt);
    aX = zw::smoothDampAngle(angles.x, toAngles.x, lerpaX, smooth, dt);
    aY = zw::smoothDampAngle(angles.y, toAngles.y, lerpaY, smooth, dt);
    aZ = zw::smoothDampAngle(angles.z, toAngles.z, lerpaZ, smooth, dt);
    cam->setPosition({camX, camY, camZ});
    cam->setEulerAngles({aX, aY, aZ});
}

bool GarageCameraControl::holdButtonsTurning() {
    for (GARAGE_CameraControl* c : world().live<GARAGE_CameraControl>())
        if (c->anyHeld()) return true;
    return false;
}

void GarageCameraControl::onLateUpdate() {
    if (holdButtonsTurning()) {
        // The player's turn wins: no drag, no easing back to the main view, no fly-to; once the
        // button is let go the view stays where the player left it.
        showMainView = showStartRadiusPosition = showFinishRadiusPosition = showFinishPosition = false;
        moveCamByTouch = false;
        // Forgetting both points makes a pointer that is still down afterwards record a new
        // beginning.
        oldTouchPoint = newTouchPoint = {0, 0};
        return;
    }
    pointerInput();
    // Runs before the modes because it clears their flags; otherwise they would move the camera
    // again in the same frame.
    if (moveCamByTouch) dragOrbit();
    if (showMainView) mainView();
    if (showStartRadiusPosition) flyOut();
    if (showFinishRadiusPosition) flyAlong();
    if (showFinishPosition) flyIn();
}

void GarageCameraControl::pointerInput() {
    zw::Input& in = zw::Input::of(world());
    bool havePointer = false;
    zw::Vec2 pointer{0, 0};
    if (in.touchCount() >= 2) {
        // With two fingers down the second one steers; the first is usually holding the phone.
        pointer = in.touches()[1].position;
        havePointer = true;
    } else if (!in.mouseHeld()) {
        moveCamByTouch = false;
    } else {
        pointer = in.mousePosition(); // one finger arrives as the held left button
        havePointer = true;
    }
    if (havePointer && touchIsInsideOfActiveZone(pointer)) {
        // The old point stays where the touch began and only the new one follows the pointer, so a
        // finger held still off its start keeps turning the camera.
        if (isNone(oldTouchPoint)) oldTouchPoint = pointer;
        else newTouchPoint = pointer;
    } else {
        oldTouchPoint = newTouchPoint = {0, 0};
    }
    // The first frame of a touch only records where it began.
    moveCamByTouch = !isNone(oldTouchPoint) && !isNone(newTouchPoint);
    if (in.mouseReleased()) {
        moveCamByTouch = false;
        oldTouchPoint = newTouchPoint = {0, 0};
        // flyAlong uses this speed as well; left over, it would carry into the next turn.
        lerpAlpfa = 0;
    }
}

void GarageCameraControl::dragOrbit() {
    // Cleared ahead of the checks below, so a drag ends a flight even when the car has no anchors.
    showMainView = showStartRadiusPosition = showFinishRadiusPosition = showFinishPosition = false;
    moveCamByTouch = false;
    zw::Transform* cam = cameraTransform();
    CarCameraControl* anchors = shownCarAnchors();
    if (!cam || !anchors || !anchors->GarageMainCameraPosition || !anchors->GarageMainCameraTarget ||
        !camPositionObject)
        return;
    Radius = anchors->CameraRadiusInShop;
    // A camera facing the centre looks opposite to its place on the circle: at 0 degrees, on +Z,
    // its yaw is 180.
    alpha_touch = cam->eulerAngles().y + 180;
    CameraHeight = anchors->GarageMainCameraPosition->transform().localPosition().y + 2;
    CamPosition = camPositionObject;
    zw::Transform& pose = camPositionObject->transform();
    // Only the tilt and roll of this pose are used below; the yaw comes from the drag.
    pose.lookAt(anchors->GarageMainCameraTarget->transform().position());
    const float dt = world().time().delta;
    const float w = static_cast<float>(ActiveCamera->scaledPixelWidth());
    // With dt 0.02, CameraSpeed 2 and a pointer 100 pixels right of its start, the target lies
    // 0.02 * 2 * 100 = 4 degrees ahead.
    betta_touch = alpha_touch + dt * CameraSpeed * (newTouchPoint.x / w - oldTouchPoint.x / w) * w;
    alpha_touch = zw::smoothDamp(alpha_touch, betta_touch, lerpAlpfa, smooth, dt);
    const zw::Vec3 p = orbitPoint(alpha_touch, 1000);
    x1 = p.x;
    z1 = p.z;
    cam->setPosition(p);
    const zw::Vec3 e = pose.eulerAngles();
    cam->setEulerAngles({e.x, alpha_touch - 180, e.z});
}

// Has no arrival test: it pulls the camera every frame until its flag is cleared, and so follows a
// change of car.
void GarageCameraControl::mainView() {
    CarCameraControl* anchors = shownCarAnchors();
    if (!anchors || !anchors->GarageMainCameraPosition || !anchors->GarageMainCameraTarget || !camPositionObject)
        return;
    Radius = anchors->CameraRadiusInShop;
    zw::Transform& stand = anchors->GarageMainCameraPosition->transform();
    CameraHeight = stand.localPosition().y + 2;
    CamPosition = camPositionObject;
    zw::Transform& pose = camPositionObject->transform();
    const zw::Vec3 at = stand.position();
    pose.setPosition({at.x, CameraHeight, at.z});
    pose.lookAt(anchors->GarageMainCameraTarget->transform().position());
    dampTheCam();
}

void GarageCameraControl::flyOut() {
    if (!StartRadiusPosition) return;
    CamPosition = StartRadiusPosition;
    // This quicker easing lasts through the later stages, until flyIn arrives and sets 0.3.
    smooth = 0.1f;
    dampTheCam();
    zw::Transform* cam = cameraTransform();
    if (!cam) return;
    // Whole units are close enough here, 4.6 matching 5.4, since flyAlong then puts the camera on
    // the circle itself.
    if (sameRounded(cam->position(), StartRadiusPosition->transform().position(), zw::roundHalfEven)) {
        showFinishRadiusPosition = true;
        showMainView = showStartRadiusPosition = showFinishPosition = false;
    }
}

void GarageCameraControl::flyAlong() {
    zw::Transform* cam = cameraTransform();
    if (!cam) return;
    // Plain numbers, not the shorter way: both angles lie in [180, 540).
    alpha = zw::smoothDamp(alpha, betta, lerpAlpfa, smooth, world().time().delta);
    cam->setPosition(orbitPoint(alpha, 1000));
    const zw::Vec3 e = cam->eulerAngles();
    cam->setEulerAngles({e.x, alpha - 180, e.z});
    if (round1(alpha) == round1(betta)) {
        showFinishPosition = true;
        showMainView = showStartRadiusPosition = showFinishRadiusPosition = false;
    }
}

void GarageCameraControl::flyIn() {
    if (!FinishPosition) {
        // The anchor went with its car (a scroll): nothing left to fly to.
        showFinishPosition = false;
        return;
    }
    CamPosition = FinishPosition;
    dampTheCam();
    zw::Transform* cam = cameraTransform();
    if (!cam) return;
    // The last stage compares tenths, as no later one corrects the position. Once it arrives no
    // mode is left on and the camera rests.
    if (sameRounded(cam->position(), FinishPosition->transform().position(), round1)) {
        showMainView = showStartRadiusPosition = showFinishRadiusPosition = showFinishPosition = false;
        smooth = 0.3f;
    }
}

void GarageCameraControl::goToCameraPosition(zw::SceneObject& cameraPositionObject,
                                             zw::SceneObject& cameraPositionTarget) {
    // A request made during a flight is dropped, not queued.
    if (showStartRadiusPosition || showFinishRadiusPosition || showFinishPosition) return;
    zw::Transform* cam = cameraTransform();
    if (!cam) return;
    CameraHeight = cam->position().y;
    alpha = cam->eulerAngles().y + 180;
    // The point on the circle at the camera's present angle and height, so the first stage changes
    // its distance but keeps its rotation.
    const zw::Vec3 p = orbitPoint(alpha, 100);
    x1 = p.x;
    z1 = p.z;
    if (StartRadiusPosition) StartRadiusPosition->transform().setPose({x1, CameraHeight, z1}, cam->rotation());
    FinishPosition = &cameraPositionObject;
    // Must come before betta, which is read from the yaw this sets: a yaw of 90 gives 270, the -X
    // side of the circle.
    cameraPositionObject.transform().lookAt(cameraPositionTarget.transform().position());
    betta = cameraPositionObject.transform().eulerAngles().y + 180;
    // Already there to the nearest unit: no flight starts and the current mode stays on.
    if (sameRounded(cam->position(), cameraPositionObject.transform().position(), zw::roundHalfEven)) return;
    showMainView = false;
    showStartRadiusPosition = true;
    showFinishRadiusPosition = showFinishPosition = moveCamByTouch = false;
}

void GarageCameraControl::ShowShopMainCamera() {
    // Works in the middle of a flight too: the camera eases back from wherever it is, and
    // goToCameraPosition accepts requests again.
    showMainView = true;
    showStartRadiusPosition = showFinishRadiusPosition = showFinishPosition = false;
}

void GarageCameraControl::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, ActiveCamera, GarageController, CameraSpeed, Radius, CameraHeight, smooth, showMainView,
              showStartRadiusPosition, showFinishRadiusPosition, showFinishPosition);
    r.method("ShowShopMainCamera", &GarageCameraControl::ShowShopMainCamera);
}
