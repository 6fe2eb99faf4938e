// RigidBody: makes its object (and the colliders on it and its children) move under physics.
// The physics writes the body's pose back to the object's Transform after every step; moving a
// kinematic body's Transform moves it in the physics world before the next step, and moving a
// dynamic body's Transform teleports it.
//
// Forces added between physics steps accumulate and apply in the next step, then clear.
// Game code assigns the fields directly (`rb->isKinematic = false`, `rb->drag = 1`): the
// Watched ones tell the physics when they change, which rebuilds the body before the next step
// or query; drag is read each step.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Watched.h"
#include "engine/math/Vec3.h"
#include "engine/physics/ForceMode.h"

namespace zw {

class PhysicsWorld;
namespace detail {
struct BodyState;
}

class RigidBody : public Component, private WatchedOwner {
    ZW_COMPONENT(RigidBody)
public:
    RigidBody();
    ~RigidBody() override;

    Watched<float> mass{this, 1.0f};       // kg, > 0
    float drag = 0.0f;                      // 1/s: each step v ← v / (1 + drag·Δt)
    float angularDrag = 0.05f;              // 1/s: each step ω ← ω / (1 + angularDrag·Δt)
    Watched<bool> useGravity{this, true};   // gravity (0, −9.81, 0) applies
    Watched<bool> isKinematic{this, false}; // moved by its Transform only; pushes dynamic bodies, never pushed
    Watched<Vec3> centerOfMass{this, Vec3{}}; // in the object's local frame, local units

    // World-space velocity, units/s, and angular velocity, radians/s about world axes.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    // Velocity of the body's material at a world point.
    Vec3 pointVelocity(const Vec3& worldPoint) const;
    // How much an impulse of 1 N·s along the unit `dir` at a world point changes the velocity of
    // the body's material there along `dir` (1/kg): its mass and its turning both count. A
    // kinematic body, or one not yet in the world, answers for its mass alone (0 when kinematic).
    float impulseResponse(const Vec3& worldPoint, const Vec3& dir) const;
    Vec3 worldCenterOfMass() const;

    // A force through the centre of mass (world axes), applied in the next step.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // A force at a world point: the force plus the torque about the centre of mass.
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // A torque about world axes (N·m for Force; rad/s² for Acceleration; rad/s for VelocityChange).
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // Resting bodies fall asleep; forces and moves wake them.
    bool isSleeping() const;
    void wakeUp();

    void reflect(Reflect& r) override;
    void onEnable() override;
    void onDisable() override;
    void onLayerChanged() override;

    detail::BodyState& state() const { return *state_; }

private:
    void watchedFieldChanged() override;
    friend class PhysicsWorld;
    std::unique_ptr<detail::BodyState> state_;
    PhysicsWorld* physics_ = nullptr;
};

} // namespace zw
