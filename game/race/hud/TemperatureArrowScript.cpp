#include "game/race/hud/TemperatureArrowScript.h"

#include "engine/core/SceneObject.h"

namespace {
constexpr float kTickTime = 0.02f; // added per physics step, whatever the step's length
constexpr float kRise = 90.0f;     // world units from cool to burnt out
// Channels above 1 show at full intensity: the sign's colours are written on a 0..255 scale.
constexpr zw::Color kSignHidden{255, 0, 0, 0};
constexpr zw::Color kSignShown{255, 0, 0, 255};
} // namespace

void TemperatureArrowScript::onStart() {
    initialY = object().transform().position().y;
    if (auto* image = get<zw::Image>()) {
        initialRed = image->color.r;
        initialGreen = image->color.g;
        initialAlpha = image->color.a;
    }
    // Hidden through zero alpha, so the object stays active and only its colour has to change
    // later.
    if (gameOverSign) gameOverSign->color = kSignHidden;
}

void TemperatureArrowScript::onPhysicsStep() {
    actualTime += kTickTime;
    const float T = timeBeforeBurnout;
    // Tested before the divisions below, so with time counting up from 0 a T of zero never reaches
    // them. Once past T the bar keeps its last height and colour.
    if (actualTime >= T) {
        if (gameOverSign) gameOverSign->color = kSignShown;
        return;
    }
    // Halfway, at 50 of 100, the bar stands 45 units above initialY.
    actualTransform = initialY + actualTime / T * kRise;
    zw::Transform& t = object().transform();
    t.setPosition({t.position().x, actualTransform, 0});
    const zw::Color c{initialRed + actualTime * 1.6f / T, initialGreen - actualTime * 0.8f / T, 0, 255};
    if (auto* image = get<zw::Image>()) image->color = c;
    if (tempBar) tempBar->color = c;
}

void TemperatureArrowScript::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, actualTime, actualTransform, initialY, initialRed, initialGreen, tempBar, gameOverSign,
              initialAlpha);
}
