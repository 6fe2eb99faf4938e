// SceneLink: a component whose `open` switches to another scene at the end of the frame, so a
// scene file can wire a button straight to a scene ("call": "SceneLink.open").
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace zw {

class SceneLink : public Component {
    ZW_COMPONENT(SceneLink)
public:
    std::string scene; // a scene name ("TestGround"); empty does nothing

    // Switches to `scene`; with a name, to that scene instead.
    void open();
    void openScene(std::string name);

    void reflect(Reflect& r) override;
};

} // namespace zw
