/*
 * Marks the holder's object to survive scene loads and lists the level fields for a dump; the
 * fields are static, so their values do not depend on that object.
 */
#include "game/profile/GlobalParameters.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void GlobalParameters::onCreate() {
    world().keepAcrossLoads(object());
}

// A free function, since static fields need no GlobalParameters instance.
void reflectGlobalParameters(zw::Reflect& r) {
    r.field("engineLevel", GlobalParameters::engineLevel);
    r.field("transmissionLevel", GlobalParameters::transmissionLevel);
    r.field("coolingLevel", GlobalParameters::coolingLevel);
    r.field("armorLevel", GlobalParameters::armorLevel);
    r.field("weaponLevel", GlobalParameters::weaponLevel);
    r.field("undercarriageLevel", GlobalParameters::undercarriageLevel);
    r.field("aerodynamicsLevel", GlobalParameters::aerodynamicsLevel);
    r.field("NO2Level", GlobalParameters::NO2Level);
}
