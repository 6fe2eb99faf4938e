/*
 * Makes the scene module's component known to the given type registry.
 */
#include "engine/scene/register.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneLink.h"

namespace zw {
void registerSceneTypes(TypeRegistry& r) { r.add<SceneLink>(); }
} // namespace zw
