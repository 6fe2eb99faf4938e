/*
 * Each physics step poses the wheel models, reads the two axes, and then either rolls the airborne
 * body or moves steering and torque one step. The ramps keep no counters here: the present angle
 * and torque are read back from the wheels, and the front-left wheel alone decides when a limit is
 * reached. The steering and pedal helpers use the wheels unchecked, so they rely on the test at
 * the top of onPhysicsStep.
 */
#include "game/vehicle/DuneHopperScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "game/common/Format.h"

void DuneHopperScript::onStart() {
    rb = get<zw::RigidBody>();
    // The centre of mass goes to the body the front-left wheel is attached to, so without that
    // wheel it stays as it was.
    if (wheelCollider_FL)
        if (zw::RigidBody* body = wheelCollider_FL->attachedRigidbody()) body->centerOfMass = centerOfMass;
    downForce = zw::Vec3{0, downForceMultiply, 0};
}

void DuneHopperScript::onPhysicsStep() {
    // One missing wheel stops the whole step, including the posing of the models.
    if (!wheelCollider_FL || !wheelCollider_FR || !wheelCollider_RL || !wheelCollider_RR) return;
    // 1. Wheel models, in the order FL, FR, RR, RL.
    const std::pair<zw::Ref<zw::SceneObject>*, zw::PhysicsWheel*> models[] = {
        {&wheelMesh_FL, wheelCollider_FL.get()},
        {&wheelMesh_FR, wheelCollider_FR.get()},
        {&wheelMesh_RR, wheelCollider_RR.get()},
        {&wheelMesh_RL, wheelCollider_RL.get()},
    };
    for (const auto& [mesh, wheel] : models) {
        if (!*mesh) continue;
        const zw::WheelPose pose = wheel->worldPose();
        (*mesh)->transform().setPose(pose.position, pose.rotation);
    }

    // 2.
    zw::Input& in = zw::Input::of(world());
    horizontalMove = in.axis("Horizontal");
    // The sign is flipped, so a positive "Vertical" ends in backward() and raises torque toward
    // +motorTorque, while a negative one ends in forward() and lowers it toward −motorTorque.
    verticalMove = -in.axis("Vertical");
    const float h = in.axis("Horizontal");

    // 3. Front-left wheel in the air: no drive, roll by hand, nothing else.
    if (wheelCollider_FL->groundHit().normal == zw::Vec3{}) {
        // Clearing the torque makes the ramps start again from 0 after landing; the steer angles
        // stay as they were.
        setAllTorques(0);
        transform().rotate(zw::Vec3::forward(), -(h * speedOfRotation), true);
        return;
    }

    // 4.
    if (horizontalMove > 0) steerRight();
    else if (horizontalMove < 0) steerLeft();
    else releaseSteeringWheel();

    // 5.
    if (verticalMove > 0) forward();
    else if (verticalMove < 0) backward();
    else releasePedals();
}

void DuneHopperScript::setAllTorques(float t) {
    wheelCollider_FL->motorTorque = t;
    wheelCollider_FR->motorTorque = t;
    wheelCollider_RL->motorTorque = t;
    wheelCollider_RR->motorTorque = t;
}

void DuneHopperScript::steerRight() {
    // With the defaults a step is 20 / 100 × 25 = 5 degrees, so from 0 the angle goes 5, 10, 15,
    // 20 and then holds.
    if (wheelCollider_FL->steerAngle < steeringAngle) {
        wheelCollider_FL->steerAngle += steeringStep();
        wheelCollider_FR->steerAngle += steeringStep();
    } else {
        wheelCollider_FL->steerAngle = steeringAngle;
        wheelCollider_FR->steerAngle = steeringAngle;
    }
}

void DuneHopperScript::steerLeft() {
    // From full right to full left takes eight default steps, since the ramp starts at the present
    // angle.
    if (wheelCollider_FL->steerAngle > -steeringAngle) {
        wheelCollider_FL->steerAngle -= steeringStep();
        wheelCollider_FR->steerAngle -= steeringStep();
    } else {
        wheelCollider_FL->steerAngle = -steeringAngle;
        wheelCollider_FR->steerAngle = -steeringAngle;
    }
}

void DuneHopperScript::releaseSteeringWheel() {
    // Each front wheel goes by the sign of its own angle; full lock is back at 0 after four
    // default steps.
    const float step = steeringStep();
    zw::log(floatText(wheelCollider_FL->steerAngle) + " ----- " + floatText(step));
    // Moves by a whole step toward 0, so a centred wheel swings to −step and back.
    wheelCollider_FL->steerAngle -= zw::sign(wheelCollider_FL->steerAngle) * step;
    wheelCollider_FR->steerAngle -= zw::sign(wheelCollider_FR->steerAngle) * step;
}

void DuneHopperScript::forward() {
    if (wheelCollider_FL->motorTorque > -motorTorque) {
        // Only the front wheels ramp; the rear ones keep what they had.
        wheelCollider_FL->motorTorque -= torqueStep();
        wheelCollider_FR->motorTorque -= torqueStep();
    } else {
        // From rest with the defaults, four steps of 250 bring the front wheels to −1000, and the
        // fifth lands here and gives the rear wheels the same.
        setAllTorques(-motorTorque);
    }
}

void DuneHopperScript::backward() {
    if (wheelCollider_FL->motorTorque < motorTorque) {
        // The rear wheels may start from another value than the front ones after forward(); the
        // branch below evens all four out.
        wheelCollider_FL->motorTorque += torqueStep();
        wheelCollider_FR->motorTorque += torqueStep();
        wheelCollider_RL->motorTorque += torqueStep();
        wheelCollider_RR->motorTorque += torqueStep();
    } else {
        setAllTorques(motorTorque);
    }
}

// Torque drops to 0 in one step, unlike the steering, which returns gradually.
void DuneHopperScript::releasePedals() { setAllTorques(0); }

void DuneHopperScript::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, speed, speedOfRotation, motorTorque, steeringSpeed, pedalsSpeed, downForceMultiply, btnUp,
              btnDown, btnLeft, btnRight, steeringAngle, centerOfMass, wheelMesh_FL, wheelMesh_FR,
              wheelMesh_RL, wheelMesh_RR, wheelCollider_FL, wheelCollider_FR, wheelCollider_RL,
              wheelCollider_RR);
}
