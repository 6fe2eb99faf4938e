#pragma once

namespace zw {
class TypeRegistry;
// Registers RigidBody, Collider and PhysicsWheel so scene files can name them and set their fields.
void registerPhysicsTypes(TypeRegistry& registry);
void registerPhysicsTypes(); // into TypeRegistry::global()
} // namespace zw
