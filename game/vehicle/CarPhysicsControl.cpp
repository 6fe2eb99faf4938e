#include "game/vehicle/CarPhysicsControl.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleEffect.h"
#include "engine/sound/SoundSource.h"
#include "game/common/Switch.h"
#include "game/vehicle/CarInputControl.h"
#include "game/vehicle/CarParticlesControl.h"

namespace {

zw::ParticleEffect* effectOf(zw::SceneObject& o) { return o.getInChildren<zw::ParticleEffect>(true); }
zw::SoundSource* soundOf(zw::SceneObject& o) { return o.getInChildren<zw::SoundSource>(true); }

// The car's upgrade component, found by its registered name so this folder does not depend on
// the garage's.
zw::Component* upgradeComponentOf(const zw::SceneObject& o) {
    for (const auto& c : o.components())
        if (std::string_view(c->typeName()) == "CarUpgradeControl") return c.get();
    return nullptr;
}

} // namespace

float CarPhysicsControl::frameTime() const { return world().time().delta; }
float CarPhysicsControl::forwardVelocity() const { return carRigidbody ? carRigidbody->velocity().z : 0.0f; }
float CarPhysicsControl::speed() const { return carRigidbody ? carRigidbody->velocity().magnitude() : 0.0f; }

void CarPhysicsControl::onStart() {
    deltaTorque = motorTorque / 10;
    movementDirection = transform().forward();
    startSteeringRate = steeringRate;
    timeBeforeBurnout = maxTimeBeforeBurnout;
    hp = maxHp;
    NO2Time = NO2TimeMax;
    maxVelocityIsSaved = false;
    isOverheated = false;
    isBroken = false;
    savedMaxVelocity = maxVelocity;
    speedForSlowMovement = maxVelocity * 0.5f;
    carRigidbody = get<zw::RigidBody>();
    if (carRigidbody) {
        carRigidbody->drag = 0.15f;
        carRigidbody->centerOfMass = centerOfMass;
    }
    carInputControl = get<CarInputControl>();
    carUpgradeControl = upgradeComponentOf(object());
}

float CarPhysicsControl::travelOf(const zw::PhysicsWheel& w) {
    if (!w.grounded()) return 1.0f;
    const float h = w.transform().toLocalPoint(w.groundHit().point).y;
    return (-h - w.radius) / w.suspensionDistance;
}

void CarPhysicsControl::onUpdate() {
    if (!carRigidbody) return; // nothing to drive without a body
    const float dt = frameTime();
    const CornersDown down = cornersDown();
    applyDownForce(dt);
    applyAntiRoll(down);
    isGrounded = down.any();
    showDust(down);
    applyAirborne(dt);
    placeWheelMeshes();
    runEngineDown(dt);
    breakDownWhenOutOfHp();
    rollOutWhenLevelIsComplete();
    const CarInputControl* in = carInputControl.get();
    drive(in);
    steer(in);
    // Stuck: barely moving with a corner wheel off the ground (the drive then pushes along the track).
    stucked = std::fabs(forwardVelocity()) < 2 && !down.all();
    burnNO2(in, dt);
    limitAttitude();
}

// ---- the steps of a frame, in the order onUpdate takes them --------------------------------

CarPhysicsControl::CornersDown CarPhysicsControl::cornersDown() const {
    return {wheelFL && wheelFL->grounded(), wheelFR && wheelFR->grounded(), wheelRL && wheelRL->grounded(),
            wheelRR && wheelRR->grounded()};
}

void CarPhysicsControl::applyDownForce(float dt) {
    // Scaled by the frame time like every force here.
    carRigidbody->addForce(downForce * dt, zw::ForceMode::Acceleration);
}

void CarPhysicsControl::applyAntiRoll(const CornersDown& down) {
    // Push the more extended side of each axle down and the other side up.
    if (wheelFL && wheelFR) {
        const float F = (travelOf(*wheelFL) - travelOf(*wheelFR)) * AntiRoll;
        if (down.FL) carRigidbody->addForceAtPosition(wheelFL->transform().up() * -F, wheelFL->transform().position());
        if (down.FR) carRigidbody->addForceAtPosition(wheelFR->transform().up() * F, wheelFR->transform().position());
    }
    if (wheelRL && wheelRR) {
        const float R = (travelOf(*wheelRL) - travelOf(*wheelRR)) * AntiRoll;
        if (down.RL) carRigidbody->addForceAtPosition(wheelRL->transform().up() * -R, wheelRL->transform().position());
        if (down.RR) carRigidbody->addForceAtPosition(wheelRR->transform().up() * R, wheelRR->transform().position());
    }
}

void CarPhysicsControl::showDust(const CornersDown& down) {
    // Behind the wheels on the ground, only when rolling forward.
    const bool rolling = forwardVelocity() > 2;
    setActiveIfSet(DustFL, rolling && down.FL);
    setActiveIfSet(DustFR, rolling && down.FR);
    setActiveIfSet(DustRL, rolling && down.RL);
    setActiveIfSet(DustRR, rolling && down.RR);
}

void CarPhysicsControl::applyAirborne(float dt) {
    // In the air: no drag, and the aerodynamics lift.
    if (isGrounded) {
        carRigidbody->drag = 0.15f;
    } else {
        carRigidbody->drag = 0;
        carRigidbody->addForce(zw::Vec3{0, 1, 0} * floatingForce * dt, zw::ForceMode::Acceleration);
    }
}

void CarPhysicsControl::runEngineDown(float dt) {
    // The engine runs down whatever the pedals do; there is no cooling during a race.
    if (!canBeOverheated) return;
    timeBeforeBurnout -= dt;
    const bool burnt = timeBeforeBurnout / maxTimeBeforeBurnout <= 0;
    if (auto* particles = get<CarParticlesControl>()) {
        setActiveIfSet(particles->OverheatingFire, burnt);
        setActiveIfSet(particles->OverheatingSmoke, burnt);
    }
    if (timeBeforeBurnout <= 0) {
        timeBeforeBurnout = 0;
        isOverheated = true;
        cutDrive();
        halt(2);
    }
}

void CarPhysicsControl::breakDownWhenOutOfHp() {
    // Out of hit points, the drive is cut and the car brought to a halt.
    if (!(canBeBroken && hp <= 0)) return;
    hp = 0;
    isBroken = true;
    cutDrive();
    halt(5);
}

void CarPhysicsControl::rollOutWhenLevelIsComplete() {
    // No more drive or control, the car rolls to a halt.
    if (!LevelIsComplete) return;
    motorTorque = 0;
    cutDrive();
    controlIsActive = false;
    halt(5);
}

void CarPhysicsControl::drive(const CarInputControl* in) {
    // The drive value climbs by deltaTorque per frame and is set back to motorTorque once above
    // it; reverse drives backwards with the same value, without the wheel brakes.
    if (isOverheated || isBroken || !controlIsActive) return;
    if (in && in->isGas) {
        currentTorque = currentTorque > motorTorque ? motorTorque : currentTorque + deltaTorque;
        applyTorque(currentTorque);
    } else if (in && in->isBrake) {
        currentTorque = currentTorque > motorTorque ? motorTorque : currentTorque + deltaTorque;
        applyTorque(-currentTorque);
    } else {
        cutDrive();
    }
}

void CarPhysicsControl::steer(const CarInputControl* in) {
    // Runs in the garage too; with both flags held, left is applied, then right.
    const bool left = in && in->isSteerLeft;
    const bool right = in && in->isSteerRight;
    if (left) ApplySteering(-steeringAngle);
    if (right) ApplySteering(steeringAngle);
    if (!left && !right) ApplySteering(0);
}

void CarPhysicsControl::burnNO2(const CarInputControl* in, float dt) {
    // Broken or overheated cars may still burn what is left.
    if (!NO2isEquipped || !controlIsActive) return;
    if (in && in->isNO2) {
        for (const auto& nozzle : NO2Particles) {
            if (!nozzle) continue;
            setActiveIfSet(nozzle, true);
            if (auto* fx = effectOf(*nozzle)) fx->play();
            if (auto* sound = soundOf(*nozzle); sound && !sound->playing()) sound->play();
        }
        NO2Time -= dt;
        carRigidbody->addForce(transform().forward() * NO2Power * dt * (1 - speed() / maxVelocity),
                               zw::ForceMode::Acceleration);
        applyTorque(motorTorque);
        if (!maxVelocityIsSaved) {
            savedMaxVelocity = maxVelocity;
            maxVelocity = maxVelocity * 1.2f;
            maxVelocityIsSaved = true;
        }
    } else {
        stopNozzles();
        maxVelocity = savedMaxVelocity;
        maxVelocityIsSaved = false;
    }
    if (NO2Time <= 0) {
        stopNozzles();
        NO2Time = 0;
        NO2isEquipped = false;
        if (maxVelocityIsSaved) {
            maxVelocity = savedMaxVelocity;
            maxVelocityIsSaved = false;
        }
    }
}

void CarPhysicsControl::limitAttitude() {
    // Pitch −30…15, yaw ±45 around the track, roll ±10.
    const zw::Vec3 e = transform().eulerAngles();
    const zw::Vec3 limited{LimitAngle(e.x, -30, 15), LimitAngle(e.y, -45, 45), LimitAngle(e.z, -10, 10)};
    // Writing unchanged angles back would only teleport the body onto itself.
    if (limited.x != e.x || limited.y != e.y || limited.z != e.z) transform().setEulerAngles(limited);
}

void CarPhysicsControl::halt(float threshold) {
    const bool allDown = wheelFL && wheelFL->grounded() && wheelFR && wheelFR->grounded() && wheelRL &&
                         wheelRL->grounded() && wheelRR && wheelRR->grounded();
    if (!allDown) return;
    carRigidbody->drag = 1;
    if (speed() < threshold) {
        carRigidbody->drag = 10;
        applyBreakTorque(std::numeric_limits<float>::infinity());
    }
}

void CarPhysicsControl::stopNozzles() {
    for (const auto& nozzle : NO2Particles) {
        if (!nozzle) continue;
        if (auto* fx = effectOf(*nozzle)) fx->stop();
        if (auto* sound = soundOf(*nozzle); sound && sound->playing()) sound->stop();
    }
}

void CarPhysicsControl::cutDrive() {
    currentTorque = 0;
    applyTorque(0);
}

void CarPhysicsControl::applyTorque(float value) {
    const float dt = frameTime();
    for (const auto& w : wheelCollidersTorque)
        if (w) w->motorTorque = value / 100 * dt;
    if (!carRigidbody) return;

    zw::Vec3 d;
    if (stucked) d = movementDirection * value * 5;
    else if (isGrounded) d = transform().forward() * value;
    else return;
    // Above maxVelocity the factor turns negative and pulls the car back: a soft limit.
    const zw::Vec3 a = d * dt * (maxVelocity - speed()) / maxVelocity;
    carRigidbody->addForce(a, zw::ForceMode::Acceleration);
}

void CarPhysicsControl::applyBreakTorque(float value) {
    for (const auto& w : wheelCollidersTorque)
        if (w) w->brakeTorque = value;
}

void CarPhysicsControl::ApplySteering(float value) {
    const float fwd = forwardVelocity();
    if (value == 0) steeringAngleCurrent = 0;
    if (std::fabs(fwd) < speedForSlowMovement && value != 0) {
        // Slow: full lock at standstill, falling linearly with speed to |value|.
        steeringAngleCurrent =
            zw::sign(value) * (steeringAngleAtZeroSpeed - (steeringAngleAtZeroSpeed - std::fabs(value)) * speed() / speedForSlowMovement);
    } else {
        // At speed: swing toward the target at |value| / steeringRate degrees per second, and
        // snap to it once past it.
        steeringRate = startSteeringRate;
        if (std::fabs(steeringAngleCurrent) > std::fabs(value)) steeringAngleCurrent = value;
        else steeringAngleCurrent += value / steeringRate * frameTime();
    }
    for (const auto& w : wheelCollidersSteering)
        if (w) w->steerAngle = steeringAngleCurrent;
    if (fwd > 2) {
        const float k = isGrounded ? 0.5f : 2.0f;
        transform().rotate(zw::Vec3::up(), steeringAngleCurrent * k * frameTime(), true);
    }
}

float CarPhysicsControl::LimitAngle(float angle, float min, float max) {
    if (angle < 180 && angle > max) angle = max;
    if ((angle > 180 && angle <= 360 + min) || (angle < 0 && angle < min)) angle = min;
    return angle;
}

void CarPhysicsControl::placeWheelMeshes() {
    for (std::size_t i = 0; i < wheelColliders.size(); ++i) {
        if (i >= wheelMeshes.size() || !wheelMeshes[i] || !wheelColliders[i]) continue;
        const zw::WheelPose pose = wheelColliders[i]->worldPose();
        wheelMeshes[i]->transform().setPose(pose.position, pose.rotation);
    }
}

void CarPhysicsControl::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, carInputControl, DustFL, DustFR, DustRL, DustRR, NO2Particles, wheelColliders,
              wheelCollidersSteering, wheelCollidersTorque, AntiRoll, wheelFL, wheelFR, wheelRL, wheelRR,
              downForce, wheelMeshes, centerOfMass, motorTorque, deltaTorque, steeringAngle, steeringRate,
              currentTorque, carRigidbody, maxVelocity, canBeOverheated, isOverheated, maxTimeBeforeBurnout,
              timeBeforeBurnout, canBeBroken, isBroken, hp, maxHp, controlIsActive, velocityDrop, NO2TimeMax,
              NO2Time, NO2isEquipped, NO2Power, floatingForce, LevelIsComplete, torqueApplyPosition,
              speedForSlowMovement, steeringAngleAtZeroSpeed);
}
