// A fence panel that the car knocks loose: from the first touch it moves under physics, and it
// is gone 5 s later. It counts nothing and takes nothing from the car.
#pragma once

#include "engine/core/Component.h"

class BrakeTheFence : public zw::Component {
    ZW_COMPONENT(BrakeTheFence)
public:
    void onTriggerEnter(zw::Collider& other) override;
    void onCollisionEnter(const zw::Contact& contact) override;

private:
    void touchedBy(zw::SceneObject& other);
    // Later touches of a loose panel must not schedule its removal again.
    bool isLoose = false;
};
