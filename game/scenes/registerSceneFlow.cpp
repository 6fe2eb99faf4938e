#include "engine/core/TypeRegistry.h"

void registerSceneFlowTypes(zw::TypeRegistry& r) {
    (void)r;
}
