#include "engine/core/TypeRegistry.h"
#include "game/garage/CarUpgradeControl.h"
#include "game/garage/ExtendedButton.h"
#include "game/garage/GARAGE_CameraControl.h"
#include "game/garage/GarageCameraControl.h"
#include "game/garage/GarageCarName.h"
#include "game/garage/GarageColdStart.h"
#include "game/garage/GarageControl.h"
#include "game/garage/GarageExtras.h"
#include "game/garage/btnExtended.h"

// UpgradesTable has no state and is not a component: nothing of it to register.
void registerGarageTypes(zw::TypeRegistry& r) {
    r.add<CarUpgradeControl, GarageControl, GarageBack, GarageAfford, GarageCameraControl,
          GARAGE_CameraControl, ExtendedButton, btnExtended, GarageCarName, GarageColdStart>();
}
