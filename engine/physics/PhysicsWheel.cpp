#include "engine/physics/PhysicsWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace zw {

namespace {
float signOf(float v) { return v < 0 ? -1.0f : 1.0f; }
float spinInertia(float mass, float radius) { return std::max(0.5f * mass * radius * radius, 1e-3f); }
} // namespace

float FrictionCurve::evaluate(float slip) const {
    const float s = std::fabs(slip);
    float v;
    if (s <= extremumSlip) v = extremumSlip > 0 ? extremumValue * s / extremumSlip : extremumValue;
    else if (s < asymptoteSlip)
        v = extremumValue + (asymptoteValue - extremumValue) * (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    else v = asymptoteValue;
    return std::max(v, 0.0f) * std::max(stiffness, 0.0f);
}

float FrictionCurve::available(float slip) const {
    if (std::fabs(slip) <= extremumSlip) return std::max(extremumValue, 0.0f) * std::max(stiffness, 0.0f);
    return evaluate(slip);
}

void PhysicsWheel::reflect(Reflect& r) {
    r.field("center", center);
    r.field("radius", radius);
    r.field("suspensionDistance", suspensionDistance);
    r.field("spring", suspensionSpring.spring);
    r.field("damper", suspensionSpring.damper);
    r.field("targetPosition", suspensionSpring.targetPosition);
    r.field("forwardExtremumSlip", forwardFriction.extremumSlip);
    r.field("forwardExtremumValue", forwardFriction.extremumValue);
    r.field("forwardAsymptoteSlip", forwardFriction.asymptoteSlip);
    r.field("forwardAsymptoteValue", forwardFriction.asymptoteValue);
    r.field("forwardStiffness", forwardFriction.stiffness);
    r.field("sidewaysExtremumSlip", sidewaysFriction.extremumSlip);
    r.field("sidewaysExtremumValue", sidewaysFriction.extremumValue);
    r.field("sidewaysAsymptoteSlip", sidewaysFriction.asymptoteSlip);
    r.field("sidewaysAsymptoteValue", sidewaysFriction.asymptoteValue);
    r.field("sidewaysStiffness", sidewaysFriction.stiffness);
    r.field("mass", mass);
    r.field("motorTorque", motorTorque);
    r.field("brakeTorque", brakeTorque);
    r.field("steerAngle", steerAngle);
}

void PhysicsWheel::onEnable() {
    physics_ = PhysicsWorld::of(world());
    if (physics_) physics_->addWheel(*this);
}

void PhysicsWheel::onDisable() {
    if (physics_) physics_->removeWheel(*this);
    physics_ = nullptr;
    grounded_ = false;
    hit_ = WheelHit{};
}

RigidBody* PhysicsWheel::attachedRigidbody() const {
    if (RigidBody* b = body_.get(); b && b->isActiveAndEnabled()) return b;
    body_ = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& comp : t->object().components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->isActiveAndEnabled()) {
                body_ = rb;
                return rb;
            }
    return nullptr;
}

WheelPose PhysicsWheel::worldPose() const {
    const Transform& t = transform();
    const float x = travel_ < 0 ? suspensionDistance : travel_;
    const Quat mount = t.rotation();
    WheelPose p;
    p.position = t.toWorldPoint(center) - (mount * Vec3::up()) * x;
    p.rotation = mount * Quat::angleAxis(steerAngle, Vec3::up()) * Quat::angleAxis(spinAngle_, Vec3::right());
    return p;
}

void PhysicsWheel::spinFree(float dt) {
    const float inertia = spinInertia(mass, radius);
    omega_ += motorTorque / inertia * dt;
    const float brake = std::max(brakeTorque, 0.0f) / inertia * dt;
    omega_ = std::fabs(omega_) <= brake ? 0.0f : omega_ - signOf(omega_) * brake;
}

void PhysicsWheel::turn(float dt) {
    spinAngle_ += omega_ * dt * 57.2957795f;
    // Less than a turn per step is the rule: one subtraction brings it back.
    if (spinAngle_ >= 360.0f) spinAngle_ -= 360.0f;
    else if (spinAngle_ <= -360.0f) spinAngle_ += 360.0f;
    if (!(std::fabs(spinAngle_) < 360.0f)) spinAngle_ = std::isfinite(spinAngle_) ? std::fmod(spinAngle_, 360.0f) : 0.0f;
}

void PhysicsWheel::step(PhysicsWorld& physics, float dt, RigidBody* body, int wheelsOnBody) {
    const Transform& t = transform();
    const Quat mount = t.rotation();
    const Vec3 up = mount * Vec3::up();
    const Vec3 origin = center == Vec3{} ? t.position() : t.toWorldPoint(center);
    grounded_ = false;

    PhysicsWorld::RayHit ray;
    const float reach = suspensionDistance + radius;
    if (!body || !(reach > 0) ||
        !physics.castRay(origin, -up, reach, physics.collisionMatrix().mask(body->object().layer()), false, body, ray)) {
        hit_ = WheelHit{};
        travel_ = suspensionDistance;
        spinFree(dt);
        turn(dt);
        return;
    }
    grounded_ = true;
    const float travel = std::clamp(ray.distance - radius, 0.0f, suspensionDistance);
    travel_ = travel;

    // Contact velocity of the car relative to the ground under it.
    Vec3 contactVelocity = body->pointVelocity(ray.point);
    if (RigidBody* ground = ray.rigidBody) contactVelocity -= ground->pointVelocity(ray.point);

    // Suspension: the spring is relaxed at targetPosition along the travel (1 = fully extended).
    const float rest = std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f) * suspensionDistance;
    const float springForce = suspensionSpring.spring * (rest - travel);
    const float damperForce = -suspensionSpring.damper * Vec3::dot(contactVelocity, up);
    // Fully compressed, the wheel stands on its stop: the ground carries whatever the spring cannot.
    float load = std::max(springForce + damperForce, 0.0f);

    // Tyre frame on the ground.
    const Vec3 groundNormal = ray.normal;
    // Forward turned by the steer angle about up (towards the mount's right for +).
    Vec3 steered = mount * Vec3::forward();
    if (steerAngle != 0) {
        const float steerRadians = steerAngle * 0.0174532925f;
        steered = steered * std::cos(steerRadians) + (mount * Vec3::right()) * std::sin(steerRadians);
    }
    Vec3 fwd = Vec3::projectOnPlane(steered, groundNormal).normalized();
    if (fwd == Vec3{}) fwd = steered;
    const Vec3 side = Vec3::cross(groundNormal, fwd); // both of unit length and at right angles
    const float vLong = Vec3::dot(contactVelocity, fwd);
    const float vLat = Vec3::dot(contactVelocity, side);

    // The wheel's share of the car's mass, and the wheel's own spin inertia. A ground that moves
    // under physics (a plank, a crate) takes the opposite impulse: the impulses are solved for
    // both sides, or a light plank under a heavy car is flung off and spun up without end.
    RigidBody* ground = ray.rigidBody && !ray.rigidBody->isKinematic ? ray.rigidBody : nullptr;
    const float groundLong = ground ? ground->impulseResponse(ray.point, fwd) : 0.0f;
    const float groundLat = ground ? ground->impulseResponse(ray.point, side) : 0.0f;
    const float carShare = std::max(body->mass / static_cast<float>(std::max(wheelsOnBody, 1)), 1e-3f);
    const float invMassShare = 1.0f / carShare + groundLong;
    const float massShare = ground ? 1.0f / invMassShare : carShare;
    const float inertia = spinInertia(mass, radius);
    const float invInertia = 1.0f / inertia;
    const float rollRadius = std::max(radius, 1e-3f);
    const float brakeImpulse = std::max(brakeTorque, 0.0f) * dt; // angular, N·m·s (may be infinite)
    const float omega1 = omega_ + motorTorque * invInertia * dt;

    // Longitudinal: an impulse along fwd on the car, minus that times the radius on the wheel,
    // and the brake on the wheel. Solved as constraints so a light wheel under a heavy car stays
    // stable at this step size.
    const float loadDt = load * dt;
    auto grip = [&](float slip) { return forwardFriction.available(slip) * loadDt; };
    float driveImpulse = 0, omega2 = 0, forwardSlip = 0;
    bool held = false;
    if (brakeImpulse > 0) {
        // (a) brake holds the wheel still: the tyre tries to stop the contact.
        float holdImpulse = -vLong * massShare;
        const float holdSlip = -vLong / std::max(std::fabs(vLong), 1.0f);
        const float holdGrip = grip(holdSlip);
        const bool holdSlides = std::fabs(holdImpulse) > holdGrip;
        if (holdSlides) holdImpulse = signOf(holdImpulse) * holdGrip;
        const float hold = holdImpulse * rollRadius - omega1 * inertia;
        if (std::fabs(hold) <= brakeImpulse) {
            held = true;
            driveImpulse = holdImpulse;
            omega2 = 0;
            forwardSlip = holdSlides ? holdSlip : (holdGrip > 0 ? holdImpulse / holdGrip * forwardFriction.extremumSlip : 0.0f);
        } else {
            // The brake takes its full impulse against the spin.
            const float spinSign = std::fabs(omega1) > 1e-6f ? signOf(omega1) : signOf(vLong);
            omega2 = omega1 - spinSign * std::min(brakeImpulse, std::fabs(hold)) * invInertia;
        }
    }
    if (!held) {
        // (b) the wheel turns (omegaB: after the brake, if any).
        const float omegaB = brakeImpulse > 0 ? omega2 : omega1;
        const float spinSign = std::fabs(omega1) > 1e-6f ? signOf(omega1) : signOf(vLong);
        const float denom = rollRadius * rollRadius * invInertia + invMassShare;
        driveImpulse = (omegaB * rollRadius - vLong) / denom;
        const float peak = grip(0);
        if (std::fabs(driveImpulse) <= peak) {
            forwardSlip = peak > 0 ? driveImpulse / peak * forwardFriction.extremumSlip : 0.0f;
        } else {
            const float dir = signOf(driveImpulse);
            driveImpulse = dir * peak;
            for (int i = 0; i < 3; ++i) {
                const float spin = omegaB - driveImpulse * rollRadius * invInertia;
                const float speed = vLong + driveImpulse * invMassShare;
                forwardSlip = (spin * rollRadius - speed) / std::max(std::fabs(speed), 1.0f);
                driveImpulse = dir * grip(forwardSlip);
            }
        }
        omega2 = omegaB - driveImpulse * rollRadius * invInertia;
        if (omega2 * spinSign < 0 && brakeImpulse > 0) omega2 = 0; // the brake stops it, never reverses it
    }
    omega_ = omega2;
    turn(dt);

    // Lateral: cancel the sideways slide, within what the sideways curve allows at this slip.
    const float sidewaysSlip = std::atan2(vLat, std::max(std::fabs(vLong), 1.0f));
    const float sideCap = sidewaysFriction.available(sidewaysSlip) * loadDt;
    const float sideMass = ground ? 1.0f / (1.0f / carShare + groundLat) : carShare;
    const float sideImpulse = std::clamp(-vLat * sideMass, -sideCap, sideCap);

    const float invDt = 1.0f / dt;
    const Vec3 force = up * load + fwd * (driveImpulse * invDt) + side * (sideImpulse * invDt);
    body->addForceAtPosition(force, ray.point); // wakes the body in the coming step
    if (ground) {
        // The spring and damper push the ground explicitly: on a light body their rate would
        // overshoot within a step and spin it up. It takes the load as a stiff spring would if
        // solved over the step (a heavy ground nearly all of it, a loose plank a few per cent,
        // the rest going through it into what it lies on); the tyre's impulses stay whole.
        const float rate = (suspensionSpring.spring * dt + suspensionSpring.damper) * dt;
        const float share = 1.0f / (1.0f + rate * ground->impulseResponse(ray.point, up));
        ground->addForceAtPosition(-(up * (load * share) + fwd * (driveImpulse * invDt) + side * (sideImpulse * invDt)), ray.point);
    }

    hit_.point = ray.point;
    hit_.normal = groundNormal;
    hit_.forwardDir = fwd;
    hit_.sidewaysDir = side;
    hit_.force = load;
    hit_.forwardSlip = forwardSlip;
    hit_.sidewaysSlip = sidewaysSlip;
    hit_.collider = ray.collider;
}

} // namespace zw
