// The splash: a black cover over the logo fades out (the logo fades in), stays clear for
// SplashPresenceTime seconds, fades back to black, and then build number 1 is loaded through
// the loader on LoaderController. Each phase hands over within the same frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zw {
class SceneObject;
}

class SplashController : public zw::Component {
    ZW_COMPONENT(SplashController)
public:
    zw::Ref<zw::SceneObject> LoaderController;
    float SplashRampUp = 0;       // opacity units per second while the logo fades in
    float SplashRampDown = 0;     // opacity units per second while it fades out
    float SplashPresenceTime = 0; // seconds the logo stays fully visible

    float cover() const { return splashState; }

    void onUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    float splashState = 1;
    bool isSplashingUp = true;
    bool isSplashingDown = false;
    bool isSplashingWait = false;
    float splashTimer = 0;
};
