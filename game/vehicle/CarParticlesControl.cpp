/*
 * Lists the two effect references for reflection; no behaviour runs here.
 */
#include "game/vehicle/CarParticlesControl.h"

void CarParticlesControl::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, OverheatingFire, OverheatingSmoke);
}
