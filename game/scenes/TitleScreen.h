// The title screen's controller: Escape, or the Quit button wired to Quit, ends the program.
// While one of its dialogs is open, Escape closes that dialog instead.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zw {
class SceneObject;
}

class TitleScreen : public zw::Component {
    ZW_COMPONENT(TitleScreen)
public:
    bool QuitOnEscape = true;
    std::vector<zw::Ref<zw::SceneObject>> dialogs; // closed by Escape, the last open one first

    // Asks the program to stop after this frame.
    void Quit();

    void onUpdate() override;
    void reflect(zw::Reflect& r) override;
};
