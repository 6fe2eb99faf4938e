#include "engine/core/TypeRegistry.h"

// UpgradesTable has no state and is not a component: nothing of it to register.
void registerGarageTypes(zw::TypeRegistry& r) {
    (void)r;
}
