// Moves `cube` 2 units along its own right axis every frame (not scaled by the frame time),
// for test scenes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zw {
class SceneObject;
}

class Test : public zw::Component {
    ZW_COMPONENT(Test)
public:
    zw::Ref<zw::SceneObject> cube;

    void onUpdate() override;
    void reflect(zw::Reflect& r) override;
};
