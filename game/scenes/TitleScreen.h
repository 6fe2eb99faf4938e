// The title screen's controller: Escape, or the Quit button wired to Quit, ends the program.
#pragma once

#include "engine/core/Component.h"

class TitleScreen : public zw::Component {
    ZW_COMPONENT(TitleScreen)
public:
    bool QuitOnEscape = true;

    // Asks the program to stop after this frame.
    void Quit();

    void onUpdate() override;
    void reflect(zw::Reflect& r) override;
};
