// A control that starts a scene by name through the kept SceneLoader, hiding itself.
#pragma once

#include <string>

#include "engine/core/Component.h"

class StartGame : public zw::Component {
    ZW_COMPONENT(StartGame)
public:
    std::string sceneToLoad = "Level_1";

    void startGame();
    void reflect(zw::Reflect& r) override;
};
