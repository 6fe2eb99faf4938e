/*
 * Turns the car's remaining hit points into a Look each frame and switches the effects and loose
 * panels to match. Nothing is latched, so the look also recovers if the hit points rise. The
 * panels shake around the rotations recorded in onStart.
 */
#include "game/vehicle/CarDamageLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/common/Switch.h"
#include "game/vehicle/CarPhysicsControl.h"

// The limits are strict: with the defaults, 0.5 still looks new, 0.4 gives smoke and one panel,
// and 0.2 adds sparks, fire and the second panel.
CarDamageLook::Look CarDamageLook::lookFor(float f) const {
    Look l;
    l.smoke = f < smokeBelow;
    l.sparks = l.fire = f < fireBelow;
    for (float below : panelsBelow)
        if (f < below) ++l.panels;
    return l;
}

void CarDamageLook::onStart() {
    car_ = get<CarPhysicsControl>();
    panelRest_.clear();
    // An empty slot still gets an entry, so panelRest_ keeps the same indexes as loosePanels.
    for (const auto& p : loosePanels) panelRest_.push_back(p ? p->transform().localRotation() : zw::Quat{});
}

void CarDamageLook::onUpdate() {
    const CarPhysicsControl* car = car_.get();
    // A broken or overheated car keeps its damage even with the controls off; the maxHp test also
    // guards the division below.
    const bool racing = car && car->maxHp > 0 && (car->controlIsActive || car->isBroken || car->isOverheated);
    const Look look = racing ? lookFor(std::max(0.0f, car->hp) / car->maxHp) : Look{};
    setActiveIfSet(smoke, look.smoke);
    setActiveIfSet(sparks, look.sparks);
    setActiveIfSet(fire, look.fire);
    const zw::RigidBody* body = car ? car->carRigidbody.get() : nullptr;
    const float speed = body ? body->velocity().magnitude() : 0.0f;
    const float top = car && car->maxVelocity > 0 ? car->maxVelocity : 1.0f;
    const float now = world().time().now;
    for (std::size_t i = 0; i < loosePanels.size(); ++i) {
        const zw::Ref<zw::SceneObject>& p = loosePanels[i];
        const bool shown = static_cast<int>(i) < look.panels;
        setActiveIfSet(p, shown);
        if (!shown || !p || i >= panelRest_.size()) continue;
        // A loose panel rattles faster and wider the faster the car goes.
        const float amount = panelShake * std::min(1.0f, speed / top);
        // Each panel swings at its own rate, 9 then 12 radians per second, so they do not move in
        // step.
        const float wobble = amount * std::sin(now * (9.0f + 3.0f * static_cast<float>(i)));
        // Built from the rest rotation every time, so the wobble never accumulates.
        p->transform().setLocalRotation(panelRest_[i] * zw::Quat::euler(wobble, 0, 0.5f * wobble));
    }
}

void CarDamageLook::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, smoke, sparks, fire, loosePanels, panelsBelow, smokeBelow, fireBelow, panelShake);
}
