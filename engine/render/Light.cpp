#include "engine/render/Light.h"

namespace zw {

void Light::onEnable() { Registry<Light>::add(world(), *this); }
void Light::onDisable() { Registry<Light>::remove(world(), *this); }
void Light::reflect(Reflect& r) {
    r.field("color", color);
    r.field("intensity", intensity);
}

} // namespace zw
