#include "engine/core/TypeRegistry.h"

void registerVehicleTypes(zw::TypeRegistry& r) {
    (void)r;
}
