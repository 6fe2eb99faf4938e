#include "engine/core/TypeRegistry.h"

void registerProfileTypes(zw::TypeRegistry& r) {
    (void)r;
}
