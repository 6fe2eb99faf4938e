/*
 * Hands a fixed list of vehicle types to the registry the caller passes in, keeping no state
 * itself.
 */
#include "engine/core/TypeRegistry.h"
#include "game/vehicle/CarCameraControl.h"
#include "game/vehicle/CarDamageLook.h"
#include "game/vehicle/CarInputControl.h"
#include "game/vehicle/CarLightsControl.h"
#include "game/vehicle/CarParticlesControl.h"
#include "game/vehicle/CarPhysicsControl.h"
#include "game/vehicle/CarSounds.h"
#include "game/vehicle/Car_4X4.h"
#include "game/vehicle/DuneHopperScript.h"
#include "game/vehicle/JetEngineScript.h"
#include "game/vehicle/PlayerControl.h"

void registerVehicleTypes(zw::TypeRegistry& r) {
    // A type listed here needs its header included above, because the types themselves are the
    // template arguments.
    r.add<CarPhysicsControl, CarSounds, CarDamageLook, CarParticlesControl, CarInputControl, CarLightsControl,
          JetEngineScript, CarCameraControl, DuneHopperScript, PlayerControl, Car_4X4>();
}
