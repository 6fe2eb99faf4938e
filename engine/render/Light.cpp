/*
 * Hands the light's colour and intensity to the reflector under fixed field names.
 */
#include "engine/render/Light.h"

namespace zw {

void Light::reflect(Reflect& r) {
    r.field("color", color);
    r.field("intensity", intensity);
}

} // namespace zw
