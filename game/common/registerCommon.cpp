/*
 * Registers nothing yet: the body only discards its argument.
 */
#include "engine/core/TypeRegistry.h"

void registerCommonTypes(zw::TypeRegistry& r) {
    (void)r;
}
