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

namespace {

// The tyre's frame on the ground and the contact's velocity, car against ground, in it.
struct ContactFrame {
    Vec3 up;       // the mount's up: the suspension's axis
    Vec3 normal;   // the ground's
    Vec3 fwd;      // the rolling direction on the ground, turned by the steer angle
    Vec3 side;     // across the tyre; fwd, side and normal at right angles
    Vec3 velocity; // of the car at the contact, less the ground's own there
    float vLong;   // along fwd
    float vLat;    // along side
};

// What the wheel's ray found.
struct GroundHit {
    Vec3 point;
    Vec3 normal;
    RigidBody* body; // the ground's body, or null for static ground
};

ContactFrame contactFrame(const Quat& mount, const Vec3& up, float steerAngle, const GroundHit& hit,
                          const RigidBody& body) {
    ContactFrame c;
    c.up = up;
    c.velocity = body.pointVelocity(hit.point);
    if (RigidBody* ground = hit.body) c.velocity -= ground->pointVelocity(hit.point);
    c.normal = hit.normal;
    // Forward turned by the steer angle about up (towards the mount's right for +).
    Vec3 steered = mount * Vec3::forward();
    if (steerAngle != 0) {
        const float steerRadians = steerAngle * 0.0174532925f;
        steered = steered * std::cos(steerRadians) + (mount * Vec3::right()) * std::sin(steerRadians);
    }
    c.fwd = Vec3::projectOnPlane(steered, c.normal).normalized();
    if (c.fwd == Vec3{}) c.fwd = steered;
    c.side = Vec3::cross(c.normal, c.fwd); // both of unit length and at right angles
    c.vLong = Vec3::dot(c.velocity, c.fwd);
    c.vLat = Vec3::dot(c.velocity, c.side);
    return c;
}

// The suspension's push along up: the spring is relaxed at targetPosition along the travel
// (1 = fully extended). Fully compressed, the wheel stands on its stop: the ground carries
// whatever the spring cannot.
float suspensionLoad(const SuspensionSpring& s, float suspensionDistance, float travel, const ContactFrame& c) {
    const float rest = std::clamp(s.targetPosition, 0.0f, 1.0f) * suspensionDistance;
    const float springForce = s.spring * (rest - travel);
    const float damperForce = -s.damper * Vec3::dot(c.velocity, c.up);
    return std::max(springForce + damperForce, 0.0f);
}

// The masses the tyre's impulses move: the wheel's share of the car's mass and, on a ground that
// moves under physics (a plank, a crate), that ground too. The impulses are solved for both
// sides, or a light plank under a heavy car is flung off and spun up without end.
struct ContactMasses {
    RigidBody* ground; // the ground body that takes the opposite impulse, or null
    float carShare;
    float invMassShare; // along fwd
    float massShare;    // along fwd
    float sideMass;     // along side
};

ContactMasses contactMasses(const GroundHit& hit, const RigidBody& body, const ContactFrame& c, int wheelsOnBody) {
    ContactMasses m;
    m.ground = hit.body && !hit.body->isKinematic ? hit.body : nullptr;
    const float groundLong = m.ground ? m.ground->impulseResponse(hit.point, c.fwd) : 0.0f;
    const float groundLat = m.ground ? m.ground->impulseResponse(hit.point, c.side) : 0.0f;
    m.carShare = std::max(body.mass / static_cast<float>(std::max(wheelsOnBody, 1)), 1e-3f);
    m.invMassShare = 1.0f / m.carShare + groundLong;
    m.massShare = m.ground ? 1.0f / m.invMassShare : m.carShare;
    m.sideMass = m.ground ? 1.0f / (1.0f / m.carShare + groundLat) : m.carShare;
    return m;
}

// The wheel's spin this step before the tyre acts: its inertia, the motor's spin-up and the
// brake's impulse.
struct Spin {
    float inertia;
    float invInertia;
    float rollRadius;
    float brakeImpulse; // angular, N·m·s (may be infinite)
    float omega1;       // spin after the motor, radians/s
};

// Along the tyre: the impulse on the car along fwd, the wheel's spin after it, and the slip.
struct Drive {
    float impulse = 0;
    float omega = 0;
    float slip = 0;
};

// An impulse along fwd on the car, minus that times the radius on the wheel, and the brake on
// the wheel. Solved as constraints so a light wheel under a heavy car stays stable at this
// step size.
Drive solveDrive(const FrictionCurve& friction, const Spin& s, float vLong, const ContactMasses& m, float loadDt) {
    auto grip = [&](float slip) { return friction.available(slip) * loadDt; };
    Drive d;
    bool held = false;
    if (s.brakeImpulse > 0) {
        // (a) brake holds the wheel still: the tyre tries to stop the contact.
        float holdImpulse = -vLong * m.massShare;
        const float holdSlip = -vLong / std::max(std::fabs(vLong), 1.0f);
        const float holdGrip = grip(holdSlip);
        const bool holdSlides = std::fabs(holdImpulse) > holdGrip;
        if (holdSlides) holdImpulse = signOf(holdImpulse) * holdGrip;
        const float hold = holdImpulse * s.rollRadius - s.omega1 * s.inertia;
        if (std::fabs(hold) <= s.brakeImpulse) {
            held = true;
            d.impulse = holdImpulse;
            d.omega = 0;
            d.slip = holdSlides ? holdSlip : (holdGrip > 0 ? holdImpulse / holdGrip * friction.extremumSlip : 0.0f);
        } else {
            // The brake takes its full impulse against the spin.
            const float spinSign = std::fabs(s.omega1) > 1e-6f ? signOf(s.omega1) : signOf(vLong);
            d.omega = s.omega1 - spinSign * std::min(s.brakeImpulse, std::fabs(hold)) * s.invInertia;
        }
    }
    if (!held) {
        // (b) the wheel turns (omegaB: after the brake, if any).
        const float omegaB = s.brakeImpulse > 0 ? d.omega : s.omega1;
        const float spinSign = std::fabs(s.omega1) > 1e-6f ? signOf(s.omega1) : signOf(vLong);
        const float denom = s.rollRadius * s.rollRadius * s.invInertia + m.invMassShare;
        d.impulse = (omegaB * s.rollRadius - vLong) / denom;
        const float peak = grip(0);
        if (std::fabs(d.impulse) <= peak) {
            d.slip = peak > 0 ? d.impulse / peak * friction.extremumSlip : 0.0f;
        } else {
            const float dir = signOf(d.impulse);
            d.impulse = dir * peak;
            for (int i = 0; i < 3; ++i) {
                const float spin = omegaB - d.impulse * s.rollRadius * s.invInertia;
                const float speed = vLong + d.impulse * m.invMassShare;
                d.slip = (spin * s.rollRadius - speed) / std::max(std::fabs(speed), 1.0f);
                d.impulse = dir * grip(d.slip);
            }
        }
        d.omega = omegaB - d.impulse * s.rollRadius * s.invInertia;
        if (d.omega * spinSign < 0 && s.brakeImpulse > 0) d.omega = 0; // the brake stops it, never reverses it
    }
    return d;
}

// Across the tyre: cancel the sideways slide, within what the sideways curve allows at this slip.
struct Slide {
    float impulse;
    float slip;
};

Slide solveSlide(const FrictionCurve& friction, const ContactFrame& c, const ContactMasses& m, float loadDt) {
    Slide s;
    s.slip = std::atan2(c.vLat, std::max(std::fabs(c.vLong), 1.0f));
    const float cap = friction.available(s.slip) * loadDt;
    s.impulse = std::clamp(-c.vLat * m.sideMass, -cap, cap);
    return s;
}

// The tyre's forces for this step at the contact: the load along up and both impulses spread
// over the step, on the car and, opposite, on a ground body.
void pushCarAndGround(RigidBody& body, RigidBody* ground, const Vec3& point, const ContactFrame& c, float load,
                      float driveImpulse, float sideImpulse, const SuspensionSpring& spring, float dt) {
    const float invDt = 1.0f / dt;
    const Vec3 force = c.up * load + c.fwd * (driveImpulse * invDt) + c.side * (sideImpulse * invDt);
    body.addForceAtPosition(force, point); // wakes the body in the coming step
    if (ground) {
        // The spring and damper push the ground explicitly: on a light body their rate would
        // overshoot within a step and spin it up. It takes the load as a stiff spring would if
        // solved over the step (a heavy ground nearly all of it, a loose plank a few per cent,
        // the rest going through it into what it lies on); the tyre's impulses stay whole.
        const float rate = (spring.spring * dt + spring.damper) * dt;
        const float share = 1.0f / (1.0f + rate * ground->impulseResponse(point, c.up));
        ground->addForceAtPosition(-(c.up * (load * share) + c.fwd * (driveImpulse * invDt) + c.side * (sideImpulse * invDt)),
                                   point);
    }
}

} // namespace

void PhysicsWheel::step(PhysicsWorld& physics, float dt, RigidBody* body, int wheelsOnBody) {
    const Transform& t = transform();
    const Quat mount = t.rotation();
    const Vec3 up = mount * Vec3::up();
    const Vec3 origin = center == Vec3{} ? t.position() : t.toWorldPoint(center);
    grounded_ = false;

    // Down along the mount's up for the ground; without it the wheel only spins.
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

    const GroundHit hit{ray.point, ray.normal, ray.rigidBody};
    const ContactFrame c = contactFrame(mount, up, steerAngle, hit, *body);
    const float load = suspensionLoad(suspensionSpring, suspensionDistance, travel, c);
    const float loadDt = load * dt;
    const ContactMasses m = contactMasses(hit, *body, c, wheelsOnBody);

    const float inertia = spinInertia(mass, radius);
    const float invInertia = 1.0f / inertia;
    const Spin spin{inertia, invInertia, std::max(radius, 1e-3f), std::max(brakeTorque, 0.0f) * dt,
                    omega_ + motorTorque * invInertia * dt};
    const Drive drive = solveDrive(forwardFriction, spin, c.vLong, m, loadDt);
    omega_ = drive.omega;
    turn(dt);
    const Slide slide = solveSlide(sidewaysFriction, c, m, loadDt);

    pushCarAndGround(*body, m.ground, ray.point, c, load, drive.impulse, slide.impulse, suspensionSpring, dt);

    hit_.point = ray.point;
    hit_.normal = c.normal;
    hit_.forwardDir = c.fwd;
    hit_.sidewaysDir = c.side;
    hit_.force = load;
    hit_.forwardSlip = drive.slip;
    hit_.sidewaysSlip = slide.slip;
    hit_.collider = ray.collider;
}

} // namespace zw
