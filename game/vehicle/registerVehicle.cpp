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
    r.add<CarPhysicsControl>();
    r.add<CarSounds>();
    r.add<CarDamageLook>();
    r.add<CarParticlesControl>();
    r.add<CarInputControl>();
    r.add<CarLightsControl>();
    r.add<JetEngineScript>();
    r.add<CarCameraControl>();
    r.add<DuneHopperScript>();
    r.add<PlayerControl>();
    r.add<Car_4X4>();
}
