/*
 * Passes one registry through the register function of each game folder in turn. The functions are
 * declared here by hand, so one that is called but not defined shows up only when linking.
 */
#include "game/register.h"

#include "engine/core/TypeRegistry.h"

// Each game folder registers its own types; add one call per folder.
void registerCommonTypes(zw::TypeRegistry& r);
void registerProfileTypes(zw::TypeRegistry& r);
void registerGarageTypes(zw::TypeRegistry& r);
void registerVehicleTypes(zw::TypeRegistry& r);
void registerRaceTypes(zw::TypeRegistry& r);
void registerSceneFlowTypes(zw::TypeRegistry& r);

void registerGameTypes(zw::TypeRegistry& registry) {
    registerCommonTypes(registry);
    registerProfileTypes(registry);
    registerGarageTypes(registry);
    registerVehicleTypes(registry);
    registerRaceTypes(registry);
    registerSceneFlowTypes(registry);
}
