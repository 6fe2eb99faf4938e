/*
 * Passes each class-wide progress field to a reflector under its own name.
 */
#include "game/profile/PlayerInfo.h"

void reflectPlayerInfo(zw::Reflect& r) {
#define ZW_REFLECT(type, name, initial) r.field(#name, PlayerInfo::name);
    ZW_PLAYER_INFO_FIELDS(ZW_REFLECT)
#undef ZW_REFLECT
}
