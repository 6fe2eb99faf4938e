// Light: the scene's directional light, shining along its object's forward. When several are
// enabled the first found is used.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Registry.h"

namespace zw {

class Light : public Component {
    ZW_COMPONENT(Light)
public:
    Color color = Color::white();
    float intensity = 1; // multiplies the colour; 0 switches the light off

    void onEnable() override;
    void onDisable() override;
    void reflect(Reflect& r) override;

private:
    friend class Registry<Light>;
    std::size_t registryIndex_ = 0;
};

} // namespace zw
