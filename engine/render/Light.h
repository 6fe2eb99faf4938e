// Light: the scene's directional light, shining along its object's forward. When several are
// enabled the first found is used.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace zw {

class Light : public Component {
    ZW_COMPONENT(Light)
public:
    Color color = Color::white();
    float intensity = 1; // multiplies the colour; 0 switches the light off

    void reflect(Reflect& r) override;
};

} // namespace zw
