// Distance culling: zombies, track objects and terrain pieces stay switched on only while they
// lie within their distance of the car along the track (world z). Three endless routines, one
// pass each per frame, which looks at what is on and what lies near the car (DistanceCuller);
// they stop when the result screen takes over.
#include <cmath>
#include <functional>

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

void RaceControl::cullZombies(float z) {
    zombieCuller_.pass(zombieObjetcs.size(),
                       [this](const std::function<void(zw::SceneObject&)>& each) {
                           for (const auto& zombie : zombieObjetcs) // knocked-down zombies destroy themselves
                               if (zombie) each(*zombie);
                       },
                       z, static_cast<float>(ZombieClipping));
}

void RaceControl::cullGroups(DistanceCuller& culler, const std::vector<zw::Ref<zw::SceneObject>>& groups, float z,
                             float distance) {
    std::size_t size = 0;
    for (const auto& group : groups) size += group ? group->transform().childCount() + 1 : 0;
    culler.pass(size,
                [&groups](const std::function<void(zw::SceneObject&)>& each) {
                    for (const auto& group : groups) {
                        if (!group) continue;
                        zw::Transform& t = group->transform();
                        for (std::size_t i = 0; i < t.childCount(); ++i) each(t.child(i).object());
                    }
                },
                z, distance);
}

void RaceControl::cullAll() {
    float z = 0;
    if (!referenceZ(z)) return;
    cullZombies(z);
    cullGroups(objectCuller_, trackObjects, z, ObjectClipping);
    cullGroups(terrainCuller_, terrains, z, TerrainClipping);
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
        if (referenceZ(z)) cullGroups(objectCuller_, trackObjects, z, ObjectClipping);
        co_await zw::nextFrame();
    }
}

zw::Routine RaceControl::CheckTerrains() {
    for (;;) {
        float z = 0;
        if (referenceZ(z)) cullGroups(terrainCuller_, terrains, z, TerrainClipping);
        co_await zw::nextFrame();
    }
}
