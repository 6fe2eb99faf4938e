/*
 * Adds the physics components to a type registry. The overload without arguments forwards to the
 * other one, so both register the same set.
 */
#include "engine/physics/register.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"

namespace zw {

void registerPhysicsTypes(TypeRegistry& registry) {
    registry.add<RigidBody>();
    registry.add<Collider>();
    registry.add<PhysicsWheel>();
}

void registerPhysicsTypes() { registerPhysicsTypes(TypeRegistry::global()); }

} // namespace zw
