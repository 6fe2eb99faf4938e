/*
 * Makes the race components and the knock-down counters known to the engine's type registry. The
 * components go in as one list of types, while the counters, which belong to classes and not to an
 * object, go in as a named block with its own reflect function.
 */
#include "engine/core/TypeRegistry.h"
#include "game/race/Barrel.h"
#include "game/race/BoxControl.h"
#include "game/race/BrakeBox.h"
#include "game/race/BrakeTheFence.h"
#include "game/race/CameraControl.h"
#include "game/race/CameraShake.h"
#include "game/race/CarControlButton.h"
#include "game/race/MenuButtonScript.h"
#include "game/race/RaceCameraControl.h"
#include "game/race/RaceControl.h"
#include "game/race/RaceProgressControl.h"
#include "game/race/RestartLevel.h"
#include "game/race/RoadLine.h"
#include "game/race/ZombieControl.h"
#include "game/race/hud/CheckEngineLampScript.h"
#include "game/race/hud/FPSMeter.h"
#include "game/race/hud/HPBarScript.h"
#include "game/race/hud/NO2ArrowScript.h"
#include "game/race/hud/OverheatedLampScript.h"
#include "game/race/hud/RaceScreen.h"
#include "game/race/hud/RaceRecords.h"
#include "game/race/hud/RaceWarnings.h"
#include "game/race/FadeAway.h"
#include "game/race/GhostCar.h"
#include "game/race/hud/SpeedArrowScript.h"
#include "game/race/hud/SpeedmeterScript.h"
#include "game/race/hud/TArrowScript.h"
#include "game/race/hud/TemperatureArrowScript.h"
#include "game/race/hud/UI_main_script.h"

namespace {

// The counters are static, so no component instance is needed to reach them. Each is listed under
// its class name and field name, which keeps the entries of the two classes apart within the one
// block.
void reflectKnockDownCounters(zw::Reflect& r) {
    r.field("ZombieControl.ZOMBIES_DOWN", ZombieControl::ZOMBIES_DOWN);
    r.field("ZombieControl.HOMERS_DOWN", ZombieControl::HOMERS_DOWN);
    r.field("BoxControl.WOODEN_BOXES_DOWN", BoxControl::WOODEN_BOXES_DOWN);
    r.field("BoxControl.ARMY_BOXES_DOWN", BoxControl::ARMY_BOXES_DOWN);
    r.field("BoxControl.METAL_BOXES_DOWN", BoxControl::METAL_BOXES_DOWN);
}

} // namespace

// Called from registerGameTypes, which declares this function itself, so a changed signature here
// must be changed there too.
void registerRaceTypes(zw::TypeRegistry& r) {
    // The types are template arguments, so a new race component needs its header included above as
    // well as an entry in this list.
    r.add<RaceControl, ZombieControl, BoxControl, Barrel, BrakeBox, BrakeTheFence, RaceCameraControl,
          CameraControl, RaceProgressControl, CarControlButton, MenuButtonScript, RestartLevel, RoadLine,
          CameraShake, SpeedmeterScript, SpeedArrowScript, TArrowScript, NO2ArrowScript, HPBarScript,
          CheckEngineLampScript, OverheatedLampScript, FPSMeter, TemperatureArrowScript, UI_main_script,
          RaceScreen, RaceWarnings, FadeAway, GhostCar, RaceRecords>();

    // The knock-down counters, for the automation harness's state dump.
    r.addStatics("KnockDownCounters", reflectKnockDownCounters);
}
