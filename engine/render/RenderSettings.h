// RenderSettings: the scene's ambient light, distance fog and sky. When several are enabled the
// first found is used; without one, a soft grey ambient, no fog and the default sky.
// Ambient light comes from a hemisphere: surfaces facing up get `ambientColor` (the sky's
// light), facing down `groundAmbientColor` (light thrown back by the ground), in between a mix.
// The sky is drawn by cameras whose clearFlags is Sky: a dome from `skyHorizonColor` to
// `skyZenithColor` with the sun's disc where the light comes from. With fog on, the horizon
// takes the fog colour, so far scenery melts into the sky instead of ending at a hard edge.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace zw {

class RenderSettings : public Component {
    ZW_COMPONENT(RenderSettings)
public:
    Color ambientColor{0.35f, 0.37f, 0.42f, 1};       // light from the sky on up-facing surfaces
    Color groundAmbientColor{0.2f, 0.19f, 0.17f, 1};  // light from below on down-facing ones
    bool fog = false;
    Color fogColor{0.6f, 0.65f, 0.7f, 1};
    float fogStart = 50;  // units from the camera where fog begins
    float fogEnd = 200;   // units where the fog colour covers everything
    Color skyZenithColor{0.24f, 0.42f, 0.72f, 1};  // straight up
    Color skyHorizonColor{0.68f, 0.76f, 0.85f, 1}; // at eye level (the fog colour when fog is on)
    float sunDiscSize = 1.5f;                      // degrees across; 0 hides the disc
    // Beyond this distance (units from the camera to the nearest point of an object's bounds)
    // meshes with a low-detail stand-in draw that instead; 0 always draws the full mesh.
    float lowDetailDistance = 80;

    void reflect(Reflect& r) override;
};

} // namespace zw
