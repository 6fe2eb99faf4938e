/*
 * Shows the driven car's hit points and runs the flash that follows a change. Each update compares
 * the car's value with the last one shown, restarts the flash timer if they differ, writes the
 * text, and moves colour and anchors along the flash while isHPChanged is set.
 */
#include "game/race/hud/HPBarScript.h"

#include <string>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/common/Format.h"
#include "game/race/hud/DrivenCar.h"

namespace {
// The label shrinks and turns orange towards the peak of the flash, as the zombie counter does.
constexpr zw::Vec2 kMinRest{0.32f, 0.05f}, kMinPeak{0.39f, 0.18f};
constexpr zw::Vec2 kMaxRest{1.0f, 0.95f}, kMaxPeak{0.92f, 0.84f};
constexpr zw::Color kOrange{1, 0.39f, 0, 1};
} // namespace

void HPBarScript::onStart() {
    if (RaceControl* race = hud::raceControlOn(raceControlObject)) raceConrol = race;
}

void HPBarScript::highlightHP() {
    if (auto* label = get<zw::TextLabel>()) label->color = zw::Color::white();
    isHPChanged = true;
    highlightTimer_current = 0;
}

void HPBarScript::onUpdate() {
    CarPhysicsControl* car = hud::carPhysics(raceConrol);
    if (!car) return;
    // The comparison is on the unrounded value, so a loss too small to alter the text still starts
    // a flash, as does a gain.
    if (hp != car->hp) {
        highlightHP();
        hp = car->hp;
    }
    auto* label = get<zw::TextLabel>();
    if (label) label->text = std::to_string(roundedInt(hp));
    if (!isHPChanged) return;
    highlightTimer_current += 2.0f * world().time().delta;
    // A quarter of a second in, the timer and p are both 0.5: the colour is midway to orange and
    // anchorMin is (0.355, 0.115).
    const float p = zw::pingPong(highlightTimer_current, 1.0f);
    if (label) label->color = zw::Color::lerp(zw::Color::white(), kOrange, p);
    if (auto* rect = get<zw::UiRect>()) {
        rect->anchorMin = zw::Vec2::lerpUnclamped(kMinRest, kMinPeak, p);
        rect->anchorMax = zw::Vec2::lerpUnclamped(kMaxRest, kMaxPeak, p);
    }
    if (highlightTimer_current >= highlightTimerLimit) isHPChanged = false;
}

void HPBarScript::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, hp, isHPChanged, raceControlObject, highlightTimerLimit);
}
