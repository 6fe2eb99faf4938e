// Distance culling: zombies, track objects and terrain pieces stay switched on only while they
// lie within their distance of the car along the track (world z). Three endless routines, one
// full pass each per frame; they stop when the result screen takes over.
#include <cmath>

#include "engine/core/SceneObject.h"
#include "game/race/RaceControl.h"
#include "game/vehicle/CarCameraControl.h"

bool RaceControl::referenceZ(float& z) const {
    if (!currentCar) return false;
    if (anchorCar_.get() != currentCar.get() || !anchors_) {
        anchorCar_ = currentCar;
        anchors_ = currentCar->getInChildren<CarCameraControl>(true);
    }
    CarCameraControl* anchors = anchors_.get();
    if (!anchors || !anchors->GameCameraPosition) return false;
    z = anchors->GameCameraPosition->transform().position().z;
    return true;
}

void RaceControl::cullChildren(const std::vector<zw::Ref<zw::SceneObject>>& groups, float z, float distance) {
    for (const auto& group : groups) {
        if (!group) continue;
        zw::Transform& t = group->transform();
        for (std::size_t i = 0; i < t.childCount(); ++i) {
            zw::Transform& item = t.child(i);
            item.object().setActive(std::fabs(item.position().z - z) < distance);
        }
    }
}

void RaceControl::cullZombies(float z) {
    for (const auto& zombie : zombieObjetcs) // knocked-down zombies destroy themselves
        if (zombie) zombie->setActive(std::fabs(zombie->transform().position().z - z) < ZombieClipping);
}

void RaceControl::cullAll() {
    float z = 0;
    if (!referenceZ(z)) return;
    cullZombies(z);
    cullChildren(trackObjects, z, ObjectClipping);
    cullChildren(terrains, z, TerrainClipping);
    culledBeforePhysics_ = true;
}

void RaceControl::onPhysicsStep() {
    if (!culledBeforePhysics_) cullAll();
}

zw::Routine RaceControl::CheckZombies() {
    for (;;) {
        float z = 0;
        if (referenceZ(z)) cullZombies(z);
        co_await zw::nextFrame();
    }
}

zw::Routine RaceControl::CheckTrackObjects() {
    for (;;) {
        float z = 0;
        if (referenceZ(z)) cullChildren(trackObjects, z, ObjectClipping);
        co_await zw::nextFrame();
    }
}

zw::Routine RaceControl::CheckTerrains() {
    for (;;) {
        float z = 0;
        if (referenceZ(z)) cullChildren(terrains, z, TerrainClipping);
        co_await zw::nextFrame();
    }
}
