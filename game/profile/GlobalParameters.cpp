/*
 * Hands its object to the world on creation and reports each level field under its own name.
 */
#include "game/profile/GlobalParameters.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void GlobalParameters::onCreate() {
    world().keepAcrossLoads(object());
}

void reflectGlobalParameters(zw::Reflect& r) {
#define ZW_REFLECT_LEVEL(name) r.field(#name, GlobalParameters::name);
    ZW_GLOBAL_PARAMETERS_FIELDS(ZW_REFLECT_LEVEL)
#undef ZW_REFLECT_LEVEL
}
