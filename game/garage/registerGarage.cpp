#include "engine/core/TypeRegistry.h"

void registerGarageTypes(zw::TypeRegistry& r) {
    (void)r;
}
