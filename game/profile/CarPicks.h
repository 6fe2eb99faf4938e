// The map's car buttons: a mark under the button of the car picked last, so the player sees
// which car the garage will show, and a padlock with what unlocks it on each locked car, whose
// button then does nothing.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/profile/CarCatalogue.h"

namespace zw {
class SceneObject;
class Button;
class TextLabel;
} // namespace zw

class CarPicks : public zw::Component {
    ZW_COMPONENT(CarPicks)
public:
    // Each list by CarType value: A-Class, Muscle, 4X4, Minivan, Truck; any may be shorter.
    std::vector<zw::Ref<zw::SceneObject>> marks;
    std::vector<zw::Ref<zw::Button>> buttons;
    std::vector<zw::Ref<zw::SceneObject>> locks;     // shown while the car is locked
    std::vector<zw::Ref<zw::TextLabel>> lockTexts;  // what unlocks the car

    void onStart() override;
    void onUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    void showLocks();
    std::array<bool, kCarCount> shownLocked_{}; // as the buttons show them now
};
