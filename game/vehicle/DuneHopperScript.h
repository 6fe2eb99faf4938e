// A minimal test car driven by the "Horizontal" and "Vertical" axes through its four physics
// wheels only: steering and torque ramp in fixed steps per physics step, and while the
// front-left wheel is off the ground the body is rolled by hand instead.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"

class DuneHopperScript : public zw::Component {
    ZW_COMPONENT(DuneHopperScript)
public:
    float speed = 250;            // unused
    float speedOfRotation = 2;    // airborne roll per physics step, degrees per unit of "Horizontal"
    float motorTorque = 1000;     // full motor torque of a wheel, N·m
    float steeringSpeed = 25;     // steering step, % of steeringAngle per physics step
    float pedalsSpeed = 25;       // torque step, % of motorTorque per physics step
    float downForceMultiply = 25; // size of downForce
    zw::Ref<zw::Button> btnUp, btnDown, btnLeft, btnRight; // unused
    float steeringAngle = 20;     // full steer angle, degrees
    zw::Vec3 centerOfMass;        // given to the body at start, local frame
    zw::Ref<zw::SceneObject> wheelMesh_FL, wheelMesh_FR, wheelMesh_RL, wheelMesh_RR;
    zw::Ref<zw::PhysicsWheel> wheelCollider_FL, wheelCollider_FR, wheelCollider_RL, wheelCollider_RR;

    void onStart() override;
    void onPhysicsStep() override;
    void reflect(zw::Reflect& r) override;

private:
    void steerLeft();
    void steerRight();
    void forward();
    void backward();
    void releasePedals();
    void releaseSteeringWheel();
    float steeringStep() const { return steeringAngle / 100 * steeringSpeed; }
    float torqueStep() const { return motorTorque / 100 * pedalsSpeed; }
    void setAllTorques(float t);

    zw::Ref<zw::RigidBody> rb;
    float verticalMove = 0;
    float horizontalMove = 0;
    zw::Vec3 downForce; // (0, downForceMultiply, 0) from start on; nothing reads it
};
