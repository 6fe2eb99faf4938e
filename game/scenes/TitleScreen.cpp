/*
 * Polls Escape each frame and spends the press on one thing: closing an open dialog, or else
 * quitting if QuitOnEscape allows it.
 */
#include "game/scenes/TitleScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/App.h"
#include "game/profile/OptionsPanel.h"

void TitleScreen::Quit() { zw::App::quit(); }

void TitleScreen::onUpdate() {
    // Escape may be the key the options panel is waiting for, to bind it.
    if (OptionsPanel::awaitingControl() || !zw::Input::of(world()).pressed(zw::Key::Escape)) return;
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
        if (*it && (*it)->activeSelf()) {
            (*it)->setActive(false);
            // Returning here keeps one press from closing several dialogs or going on to Quit.
            return;
        }
    }
    if (QuitOnEscape) Quit();
}

void TitleScreen::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, QuitOnEscape, dialogs);
    r.method("Quit", &TitleScreen::Quit);
}
