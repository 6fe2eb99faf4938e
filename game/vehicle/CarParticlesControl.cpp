/*
 * Exposes the two effect references to reflection under their own names.
 */
#include "game/vehicle/CarParticlesControl.h"

void CarParticlesControl::reflect(zw::Reflect& r) {
    r.field("OverheatingFire", OverheatingFire);
    r.field("OverheatingSmoke", OverheatingSmoke);
}
