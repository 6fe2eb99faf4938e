#include "engine/render/Light.h"

namespace zw {

void Light::onEnable() { Registry<Light>::add(world(), *this); }
void Light::onDisable() { Registry<Light>::remove(world(), *this); }
void Light::reflect(Reflect& r) {
    r.field("color", color);
    r.field("intensity", intensity);
}

void RenderSettings::onEnable() { Registry<RenderSettings>::add(world(), *this); }
void RenderSettings::onDisable() { Registry<RenderSettings>::remove(world(), *this); }
void RenderSettings::reflect(Reflect& r) {
    r.field("ambientColor", ambientColor);
    r.field("fog", fog);
    r.field("fogColor", fogColor);
    r.field("fogStart", fogStart);
    r.field("fogEnd", fogEnd);
}

} // namespace zw
