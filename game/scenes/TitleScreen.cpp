#include "game/scenes/TitleScreen.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/App.h"

void TitleScreen::Quit() { zw::App::quit(); }

void TitleScreen::onUpdate() {
    if (QuitOnEscape && zw::Input::of(world()).pressed(zw::Key::Escape)) Quit();
}

void TitleScreen::reflect(zw::Reflect& r) {
    r.field("QuitOnEscape", QuitOnEscape);
    r.method("Quit", &TitleScreen::Quit);
}
