// Keeps the music object playing across scene loads.
//
// Only one is kept. A scene holding one is loaded many times (the menu, the map); each would
// otherwise add another copy of the same track on top. A MusicController created while one is
// kept removes its own object when both play the same track, so the music runs on unbroken;
// with a different track (the race after the menus) the old one gives way to the new.
#pragma once

#include "engine/core/Component.h"

class MusicController : public zw::Component {
    ZW_COMPONENT(MusicController)
public:
    void onCreate() override;
};
