// The physics at a glance (include what you use; this header pulls in all of it).
//
// Setup
//   world.addSystem<PhysicsWorld>()        Bullet under the World: one 0.02 s step per physics step
//   physics.loadSettings(path, &error)     assets/physics.json: layer names and the layer matrix
//   registerPhysicsTypes()                 RigidBody, Collider, PhysicsWheel for scene files
//   PhysicsWorld::of(world)                the World's physics, or null
// Bodies and shapes
//   RigidBody        moves its object under physics: mass, drag, angularDrag, useGravity,
//                    isKinematic, centerOfMass; velocity()/setVelocity, addForce (ForceMode),
//                    addForceAtPosition, addTorque, isSleeping, wakeUp
//   Collider         one shape (ColliderShape Box, Sphere, Capsule, Mesh) on an object; with no
//                    body above it, static; isTrigger reports overlaps and never pushes
//   ForceMode        how addForce reads its vector: Force, Acceleration, Impulse, VelocityChange
// Layers
//   SceneObject::setLayer(0-31)            which matrix row the object's colliders use
//   CollisionMatrix  which layer pairs collide: collides(a, b), set(a, b, on), mask(layer)
//   LayerNames       layerByName("debris", &error) -> 10, nameOf(10) -> "debris"
//   physics.layerNames(), collisionMatrix() / setCollisionMatrix
//   PhysicsSettings  the settings file read on its own: layers, matrix, loadFile, parse
// Contacts (hooks on any component of either side's object, or its body's object)
//   Component::onCollisionEnter(Contact)   two solids began to touch in the last step
//   Component::onTriggerEnter(Collider&)   a trigger began to overlap something
//   Contact          collider, rigidBody, thisCollider, point, normal, relativeVelocity
// Queries
//   physics.raycast(origin, dir, max, &RaycastHit, layerMask, hitTriggers, ignore)  nearest hit
//   physics.overlapSphere(centre, radius, layerMask)    every collider really in the sphere
//   RaycastHit       point, normal, distance, collider, rigidBody
// Cars
//   PhysicsWheel     a ray-cast wheel on a child of the car body: radius, suspensionDistance,
//                    SuspensionSpring, forward/sideways FrictionCurve, motorTorque, brakeTorque,
//                    steerAngle; grounded(), groundHit() (WheelHit), rpm(), worldPose() (WheelPose)
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/Contact.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/LayerNames.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/register.h"
