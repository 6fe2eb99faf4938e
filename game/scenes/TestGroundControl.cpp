#include "game/scenes/TestGroundControl.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/garage/CarUpgradeControl.h"
#include "game/vehicle/CarCameraControl.h"
#include "game/vehicle/CarPhysicsControl.h"

zw::SceneObject* TestGroundControl::currentCar() const {
    zw::SceneObject* car = car_.get();
    return car && car->activeInHierarchy() && !car->destroying() ? car : nullptr;
}

void TestGroundControl::onStart() {
    for (zw::SceneObject* o : world().findWithTag("Car"))
        if (o->get<CarPhysicsControl>()) {
            car_ = *o;
            fitForTrial(*o);
            break;
        }
}

void TestGroundControl::fitForTrial(zw::SceneObject& car) const {
    // Taken at the car's start, which has not run yet for the scene's car nor a fresh copy.
    if (auto* upgrades = car.get<CarUpgradeControl>()) upgrades->trialNO2Level = NO2Level;
}

bool TestGroundControl::SwapCar(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Cars.size() || !Cars[index]) return false;
    // The held car, not a tag search: a car asked to go this frame is still tagged and active
    // until the frame ends, and a second swap in the same frame must take the newer one.
    if (zw::SceneObject* old = car_.get()) world().destroy(*old);
    zw::Vec3 pos;
    zw::Quat rot;
    if (StartPosition) {
        pos = StartPosition->transform().position();
        rot = StartPosition->transform().rotation();
    }
    zw::SceneObject& car = world().spawn(*Cars[index], pos, rot);
    // Switched on before its first frame, as the race does with the car it spawns.
    if (auto* sim = car.get<CarPhysicsControl>()) {
        sim->canBeOverheated = true;
        sim->canBeBroken = true;
        sim->controlIsActive = true;
    }
    fitForTrial(car);
    car_ = car;
    placed_ = false;
    return true;
}

void TestGroundControl::onUpdate() {
    const zw::Input& in = zw::Input::of(world());
    // Keys 1 to 9 for as many cars as the ground lists; SwapCar ignores a key with no car.
    const zw::Key keys[] = {zw::Key::Num1, zw::Key::Num2, zw::Key::Num3, zw::Key::Num4, zw::Key::Num5,
                            zw::Key::Num6, zw::Key::Num7, zw::Key::Num8, zw::Key::Num9};
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i)
        if (in.pressed(keys[i])) SwapCar(i);
    if (in.pressed(zw::Key::Escape) && !BackScene.empty())
        if (auto* scenes = world().system<zw::SceneManager>()) scenes->load(BackScene);
}

void TestGroundControl::onLateUpdate() {
    zw::SceneObject* car = currentCar();
    if (!car || !FollowCamera) return;
    const auto* anchors = car->get<CarCameraControl>();
    if (!anchors || !anchors->GameCameraPosition || !anchors->GameCameraTarget) return;
    // The stand keeps the anchor's height and distance but stays behind the car along the
    // track, so the view does not swing with every steering turn.
    const zw::Transform& t = car->transform();
    const zw::Vec3 local = t.toLocalPoint(anchors->GameCameraPosition->transform().position());
    const zw::Vec3 carPos = t.position();
    const zw::Vec3 want{carPos.x, carPos.y + local.y, carPos.z + local.z};
    const zw::Vec3 look = anchors->GameCameraTarget->transform().position();
    zw::Transform& cam = FollowCamera->transform();
    const float dt = world().time().delta;
    const float k = placed_ ? 1.0f - std::exp(-dt / std::max(FollowSmoothTime, 1e-3f)) : 1.0f;
    cam.setPosition(cam.position() + (want - cam.position()) * k);
    cam.lookAt(look);
    placed_ = true;
}

void TestGroundControl::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, Cars, StartPosition, FollowCamera, FollowSmoothTime, BackScene, NO2Level);
    r.method("SwapCar", &TestGroundControl::SwapCar);
}
