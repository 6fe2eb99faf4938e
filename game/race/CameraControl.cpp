/*
 * Adds one fixed world offset to the player's position, so the player's turning never swings the
 * view.
 */
#include "game/race/CameraControl.h"

void CameraControl::onStart() {
    if (player) offset = transform().position() - player->transform().position();
}

void CameraControl::onLateUpdate() {
    if (player) transform().setPosition(player->transform().position() + offset);
}

void CameraControl::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, player, offset);
}
