// The map's car buttons: a mark under the button of the car picked last, so the player sees
// which car the garage will show.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zw {
class SceneObject;
}

class CarPicks : public zw::Component {
    ZW_COMPONENT(CarPicks)
public:
    std::vector<zw::Ref<zw::SceneObject>> marks; // by CarType value: A-Class, Muscle, 4X4, Minivan, Truck

    void onUpdate() override;
    void reflect(zw::Reflect& r) override;
};
