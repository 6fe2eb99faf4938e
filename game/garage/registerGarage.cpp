#include "engine/core/TypeRegistry.h"
#include "game/garage/CarUpgradeControl.h"

// UpgradesTable has no state and is not a component: nothing of it to register.
void registerGarageTypes(zw::TypeRegistry& r) {
    r.add<CarUpgradeControl>();
}
