/*
 * Names the scene's light, fog, sky and detail settings one by one for a Reflect visitor, handing
 * over the members themselves with no checks on their values.
 */
#include "engine/render/RenderSettings.h"

namespace zw {

void RenderSettings::reflect(Reflect& r) {
    r.field("ambientColor", ambientColor);
    r.field("fog", fog);
    r.field("fogColor", fogColor);
    r.field("fogStart", fogStart);
    r.field("fogEnd", fogEnd);
    r.field("groundAmbientColor", groundAmbientColor);
    r.field("skyZenithColor", skyZenithColor);
    r.field("skyHorizonColor", skyHorizonColor);
    r.field("sunDiscSize", sunDiscSize);
    r.field("lowDetailDistance", lowDetailDistance);
}

} // namespace zw
