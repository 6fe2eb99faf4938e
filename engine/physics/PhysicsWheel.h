// PhysicsWheel: a wheel on a ray-cast suspension, for cars. Put it on a child object of the car
// body, at the suspension's mount; the wheel hangs along the object's own −up and rolls along
// its own forward.
//
// Every physics step it casts a ray from the mount down its −up (suspensionDistance + radius
// long, ignoring its own car and triggers), pushes the car up at the contact with a spring-
// damper, drives or brakes it along the ground through the forward friction curve and a
// spinning wheel, and holds it sideways through the sideways curve.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace zw {

class Collider;
class RigidBody;

// Tyre grip against slip: rises to `extremumValue` at `extremumSlip`, falls to
// `asymptoteValue` at `asymptoteSlip` and stays there; times `stiffness`. The values are
// multiples of the wheel's load (1 = a friction coefficient of 1).
struct FrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Grip factor at a slip (either sign), stiffness included.
    float evaluate(float slip) const;
    // What the wheel may use at this slip: the peak while below the extremum (the tyre holds),
    // the curve beyond it (the tyre slides). Stiffness included.
    float available(float slip) const;
};

// The suspension spring. targetPosition: where along the travel the spring is relaxed
// (0 fully compressed, 1 fully extended).
struct SuspensionSpring {
    float spring = 35000.0f;  // N per unit of compression
    float damper = 4500.0f;   // N per unit/s of compression speed
    float targetPosition = 0.5f;
};

// The wheel's contact this step. Zero normal and no collider when it is in the air.
struct WheelHit {
    Vec3 point;            // world contact point
    Vec3 normal;           // ground normal (zero when not grounded)
    Vec3 forwardDir;       // rolling direction along the ground (steer included)
    Vec3 sidewaysDir;      // to the wheel's right along the ground
    float force = 0;       // suspension force, N
    float forwardSlip = 0; // + the wheel spins faster than the ground passes (driving)
    float sidewaysSlip = 0; // radians; + the contact slides to the wheel's right
    Ref<Collider> collider; // what the wheel stands on
};

struct WheelPose {
    Vec3 position; // wheel centre at the current suspension travel
    Quat rotation; // mount rotation, then steer about up, then spin about right
};

class PhysicsWheel : public Component {
    ZW_COMPONENT(PhysicsWheel)
public:
    Vec3 center;                    // mount offset in the object's local frame
    float radius = 0.5f;            // world units
    float suspensionDistance = 0.3f; // travel from mount to full extension, world units
    SuspensionSpring suspensionSpring;
    FrictionCurve forwardFriction;
    FrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float mass = 20.0f;             // kg, for the wheel's spin inertia (½·mass·radius²)
    float motorTorque = 0.0f;       // N·m; + drives forward
    float brakeTorque = 0.0f;       // N·m, ≥ 0; may be +infinity (locks the wheel)
    float steerAngle = 0.0f;        // degrees about the wheel's up; + turns right

    // Revolutions per minute; + rolls forward.
    float rpm() const { return omega_ * 9.54929658551f; }
    // The ray found ground in the last physics step.
    bool grounded() const { return grounded_; }
    WheelHit groundHit() const { return hit_; }
    // Centre of the wheel at its current travel, turned by steer and spin (for wheel models).
    WheelPose worldPose() const;
    // Distance from the mount to the wheel centre along −up (0 fully compressed).
    float travel() const { return travel_; }
    // The car body the wheel pushes (nearest enabled RigidBody at or above it), or null.
    RigidBody* attachedRigidbody() const;

    void reflect(Reflect& r) override;
    void onEnable() override;
    void onDisable() override;

    // One physics step of the wheel: called by the PhysicsWorld before the Bullet step, with the
    // wheel's attachedRigidbody(); `wheelsOnBody` shares the body's mass among its wheels.
    void step(class PhysicsWorld& physics, float dt, RigidBody* body, int wheelsOnBody);

private:
    friend class PhysicsWorld;
    void spinFree(float dt);
    void turn(float dt); // advances spinAngle_ by this step's spin

    class PhysicsWorld* physics_ = nullptr;
    mutable Ref<RigidBody> body_;
    bool grounded_ = false;
    WheelHit hit_;
    float omega_ = 0;       // spin, radians/s
    float spinAngle_ = 0;   // degrees, for the pose
    float travel_ = -1;     // < 0 until the first step: full extension
};

} // namespace zw
