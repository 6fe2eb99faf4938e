/*
 * Switches the clock and the panel together; without a panel the time scale still changes, and
 * hiding sets it to 1 whatever it was before.
 */
#include "game/race/MenuButtonScript.h"

#include "engine/core/World.h"

void MenuButtonScript::ShowMenu() {
    world().time().scale = kPausedTimeScale;
    if (MenuPanel) MenuPanel->setActive(true);
}

void MenuButtonScript::HideMenu() {
    if (MenuPanel) MenuPanel->setActive(false);
    world().time().scale = 1;
}

void MenuButtonScript::reflect(zw::Reflect& r) {
    r.field("MenuPanel", MenuPanel);
    ZW_METHODS(r, MenuButtonScript, ShowMenu, HideMenu);
}
