#include "engine/core/TypeRegistry.h"

void registerRaceTypes(zw::TypeRegistry& r) {
    (void)r;
}
