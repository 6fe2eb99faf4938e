// Reloads the scene being played, by its name. The time scale is left as it is: a restart
// wired from the pause menu resumes first.
#pragma once

#include "engine/core/Component.h"

class RestartLevel : public zw::Component {
    ZW_COMPONENT(RestartLevel)
public:
    void restartLevel();

    void reflect(zw::Reflect& r) override;
};
