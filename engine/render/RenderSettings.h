// RenderSettings: the scene's ambient light and distance fog. When several are enabled the
// first found is used; without one, a soft grey ambient and no fog.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace zw {

class RenderSettings : public Component {
    ZW_COMPONENT(RenderSettings)
public:
    Color ambientColor{0.35f, 0.37f, 0.42f, 1}; // light reaching every surface
    bool fog = false;
    Color fogColor{0.6f, 0.65f, 0.7f, 1};
    float fogStart = 50;  // units from the camera where fog begins
    float fogEnd = 200;   // units where the fog colour covers everything

    void reflect(Reflect& r) override;
};

} // namespace zw
