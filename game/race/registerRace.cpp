#include "engine/core/TypeRegistry.h"
#include "game/race/Barrel.h"
#include "game/race/BoxControl.h"
#include "game/race/BrakeBox.h"
#include "game/race/BrakeTheFence.h"
#include "game/race/CameraControl.h"
#include "game/race/RaceCameraControl.h"
#include "game/race/RaceControl.h"
#include "game/race/RaceProgressControl.h"
#include "game/race/ZombieControl.h"

namespace {

void reflectKnockDownCounters(zw::Reflect& r) {
    r.field("ZombieControl.ZOMBIES_DOWN", ZombieControl::ZOMBIES_DOWN);
    r.field("ZombieControl.HOMERS_DOWN", ZombieControl::HOMERS_DOWN);
    r.field("BoxControl.WOODEN_BOXES_DOWN", BoxControl::WOODEN_BOXES_DOWN);
    r.field("BoxControl.ARMY_BOXES_DOWN", BoxControl::ARMY_BOXES_DOWN);
    r.field("BoxControl.METAL_BOXES_DOWN", BoxControl::METAL_BOXES_DOWN);
}

} // namespace

void registerRaceTypes(zw::TypeRegistry& r) {
    r.add<RaceControl>();
    r.add<ZombieControl>();
    r.add<BoxControl>();
    r.add<Barrel>();
    r.add<BrakeBox>();
    r.add<BrakeTheFence>();
    r.add<RaceCameraControl>();
    r.add<CameraControl>();
    r.add<RaceProgressControl>();

    // The knock-down counters, for the automation harness's state dump.
    r.addStatics("KnockDownCounters", reflectKnockDownCounters);
}
