// BlobShadow: a soft dark patch laid on the ground under its object, for cars, wheels and
// anything that moves. The ground is found by the renderer's ground probe (the game wires one
// that asks the physics); without a probe the patch lies flat at the height of the lowest
// point the object's meshes reach.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace zw {

class BlobShadow : public Component {
    ZW_COMPONENT(BlobShadow)
public:
    Vec2 size{1, 1};        // metres across the object's right and along its forward
    float opacity = 0.55f;  // darkness right under the object, on the ground
    float fadeHeight = 3;   // metres above the ground where the patch has faded out

    void reflect(Reflect& r) override;
};

} // namespace zw
