// A simple breakable box: the car's touch swaps it for its broken copy, in place, for 5 s. It
// counts nothing and takes nothing from the car.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class BrakeBox : public zw::Component {
    ZW_COMPONENT(BrakeBox)
public:
    zw::Ref<zw::SceneObject> brokenBox; // template of the broken box

    // Replaces the box by its broken copy.
    void brakeTheBox();

    void onTriggerEnter(zw::Collider& other) override;
    void onCollisionEnter(const zw::Contact& contact) override;
    void reflect(zw::Reflect& r) override;

private:
    void touchedBy(zw::SceneObject& other);
    // A trigger and a solid collider, or two car colliders, can meet the box in one step.
    bool broken = false;
};
