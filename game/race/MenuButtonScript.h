// The pause menu: showing it all but stops game time (0.0001, so nothing needs a special case
// for a pause), hiding it lets time run again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class MenuButtonScript : public zw::Component {
    ZW_COMPONENT(MenuButtonScript)
public:
    static constexpr float kPausedTimeScale = 0.0001f;

    zw::Ref<zw::SceneObject> MenuPanel;

    void ShowMenu();
    void HideMenu();

    void reflect(zw::Reflect& r) override;
};
