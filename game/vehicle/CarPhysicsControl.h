// The car simulation. Every frame it turns the driver's flags into a tiny wheel torque and an
// acceleration on the body, keeps the body near upright and pointing down the track (+z),
// counts the engine down to overheating, watches the hit points, and halts the car when it is
// broken, overheated or done with the level. Every force is added per frame, scaled by the
// frame time; there is no physics-step work here.
//
// Driving is switched on from outside (the race sets canBeOverheated, canBeBroken and
// controlIsActive); in the garage all three stay false and only the wheels steer.
//
// Start order: the car's upgrade component (executionOrder −100) writes motorTorque,
// maxVelocity, maxTimeBeforeBurnout, maxHp and NO2TimeMax before this one copies them into the
// running values, so this type keeps the default executionOrder of 0.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"

class CarInputControl;

class CarPhysicsControl : public zw::Component {
    ZW_COMPONENT(CarPhysicsControl)
public:
    static constexpr int executionOrder = 0; // after CarUpgradeControl (−100)

    zw::Ref<CarInputControl> carInputControl; // looked up at start
    zw::Ref<zw::SceneObject> DustFL, DustFR, DustRL, DustRR; // dust behind each wheel
    std::vector<zw::Ref<zw::SceneObject>> NO2Particles;      // nozzles: particle effect + sound
    std::vector<zw::Ref<zw::PhysicsWheel>> wheelColliders;   // all wheels, index-matched to wheelMeshes
    std::vector<zw::Ref<zw::PhysicsWheel>> wheelCollidersSteering; // steered wheels
    std::vector<zw::Ref<zw::PhysicsWheel>> wheelCollidersTorque;   // driven (and braked) wheels
    float AntiRoll = 5000; // N at a full travel difference across an axle (travel 0 compressed … 1 extended)
    zw::Ref<zw::PhysicsWheel> wheelFL, wheelFR, wheelRL, wheelRR; // corner wheels
    zw::Vec3 downForce;                                   // world acceleration, units/s² (× frame time)
    std::vector<zw::Ref<zw::SceneObject>> wheelMeshes;    // wheel models, index-matched to wheelColliders
    zw::Vec3 centerOfMass;                                // body's centre of mass, car's local frame
    float motorTorque = 0;   // full drive value: wheels get value/100 N·m, the body value units/s² (both × frame time)
    float deltaTorque = 0;   // drive ramp step per frame, drive units (motorTorque / 10 at start)
    float steeringAngle = 0; // full steering angle at speed, degrees
    float steeringRate = 0;  // seconds to swing from 0 to the full angle at speed; > 0
    float currentTorque = 0; // present drive value, drive units
    zw::Ref<zw::RigidBody> carRigidbody; // looked up at start
    float maxVelocity = 0;   // soft speed limit, units/s (× 1.2 while NO2 burns); > 0
    bool canBeOverheated = false;
    bool isOverheated = false;
    float maxTimeBeforeBurnout = 0; // seconds of running before overheating; > 0
    float timeBeforeBurnout = 0;    // seconds left
    bool canBeBroken = false;
    bool isBroken = false;
    float hp = 0;    // hit points left; track objects take them on impact
    float maxHp = 0; // hit points of a sound car
    bool controlIsActive = false;
    float velocityDrop = 100; // % of speed that track objects take on impact (read by them only)
    float NO2TimeMax = 0;     // seconds of NO2 in a full tank
    float NO2Time = 0;        // seconds of NO2 left
    bool NO2isEquipped = false;
    float NO2Power = 1000;    // NO2 push, units/s² (× frame time) at standstill, falling to 0 at maxVelocity
private:
    float savedMaxVelocity = 0;      // maxVelocity without the NO2 raise
    bool maxVelocityIsSaved = false; // the NO2 raise is in force
public:
    float floatingForce = 0;  // upward acceleration, units/s² (× frame time), while no wheel touches the ground
private:
    float T = 0;                    // unused
    float steeringAngleCurrent = 0; // steer angle now on the steered wheels, degrees
public:
    bool LevelIsComplete = false;
private:
    bool isGrounded = false;                  // a corner wheel touches the ground this frame
    zw::Ref<zw::Component> carUpgradeControl; // the car's upgrade component, taken once at start
    float startSteeringRate = 0;              // steeringRate as it was at start
    zw::Vec3 movementDirection;               // the car's forward at start: down the track
public:
    zw::Vec3 torqueApplyPosition; // kept for the templates; unused
    float speedForSlowMovement = 20;    // units/s; replaced by maxVelocity × 0.5 at start
    float steeringAngleAtZeroSpeed = 45; // degrees
private:
    bool stucked = false; // slow and not all four corner wheels down

public:
    // Drive: a tiny motor torque on the driven wheels and an acceleration on the body.
    void applyTorque(float value);
    // Brake torque of every driven wheel, unscaled.
    void applyBreakTorque(float value);
    // Moves the steering toward `value` degrees (negative is left), steers the wheels, turns the body.
    void ApplySteering(float value);
    // Clamps one Euler angle as read from a transform ([0, 360)) to [min, max] around 0.
    static float LimitAngle(float angle, float min, float max);
    // Each wheel model takes its physics wheel's world pose.
    void placeWheelMeshes();

    // Run-time state, for the dashboard, tests and the state dump.
    float getSteeringAngleCurrent() const { return steeringAngleCurrent; }
    bool getIsGrounded() const { return isGrounded; }
    bool getStucked() const { return stucked; }
    bool getMaxVelocityIsSaved() const { return maxVelocityIsSaved; }
    float getSavedMaxVelocity() const { return savedMaxVelocity; }
    zw::Vec3 getMovementDirection() const { return movementDirection; }

    void onStart() override;
    void onUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    // Which corner wheels touch the ground this frame.
    struct CornersDown {
        bool FL, FR, RL, RR;
        bool any() const { return FL || FR || RL || RR; }
        bool all() const { return FL && FR && RL && RR; }
    };

    // The steps of a frame, in the order onUpdate takes them.
    CornersDown cornersDown() const;
    void applyDownForce(float dt);
    void applyAntiRoll(const CornersDown& down);
    void showDust(const CornersDown& down);
    void applyAirborne(float dt);
    void runEngineDown(float dt);
    void breakDownWhenOutOfHp();
    void rollOutWhenLevelIsComplete();
    void drive(const CarInputControl* in);
    void steer(const CarInputControl* in);
    void burnNO2(const CarInputControl* in, float dt);
    void limitAttitude();

    // Suspension travel of a corner wheel, 0 compressed … 1 extended; 1 in the air.
    static float travelOf(const zw::PhysicsWheel& w);
    void halt(float threshold);
    // No drive: the running value back to 0 and no torque on the wheels.
    void cutDrive();
    void stopNozzles();
    float frameTime() const;
    float forwardVelocity() const;
    float speed() const;

};
