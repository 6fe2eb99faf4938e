/*
 * Steps a black cover through three phases, each with its own flag, by moving splashState between
 * 1 (black) and 0 (clear). The phases are tested in play order, so one that ends sets the flag the
 * next test reads.
 */
#include "game/scenes/SplashController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/scenes/LoaderControl.h"

void SplashController::onUpdate() {
    // The cover shows last frame's opacity; the phases below move it for the next one.
    if (zw::Image* img = get<zw::Image>()) img->color = zw::Color{0, 0, 0, splashState};
    const float dt = world().time().delta;
    if (isSplashingUp) {
        // A rate of 0.5 clears the cover in 2 seconds; a rate of 0 never ends the phase.
        splashState -= dt * SplashRampUp;
        if (splashState <= 0) {
            splashState = 0;
            isSplashingUp = false;
            isSplashingWait = true;
            splashTimer = 0;
        }
    }
    if (isSplashingWait) {
        splashTimer += dt;
        if (splashTimer >= SplashPresenceTime) {
            isSplashingWait = false;
            isSplashingDown = true;
            splashTimer = 0;
        }
    }
    if (isSplashingDown) {
        splashState += dt * SplashRampDown;
        if (splashState >= 1) {
            splashState = 1;
            // With all three flags down, later frames only repaint the black cover, so the load is
            // requested once.
            isSplashingUp = isSplashingDown = isSplashingWait = false;
            if (LoaderController)
                if (LoaderControl* loader = LoaderController->get<LoaderControl>()) loader->LoadScene(1);
        }
    }
}

void SplashController::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, LoaderController, SplashRampUp, SplashRampDown, SplashPresenceTime);
}
