#include "game/profile/CarPicks.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/profile/CarCatalogue.h"
#include "game/profile/CarLocks.h"
#include "game/profile/PlayerInfo.h"

void CarPicks::onStart() { showLocks(); }

void CarPicks::showLocks() {
    for (std::size_t i = 0; i < kCarCount; ++i) {
        const CarType type = static_cast<CarType>(i);
        const std::string lock = carLockText(type).value_or("");
        const bool locked = !lock.empty();
        if (i < buttons.size() && buttons[i]) buttons[i]->interactable = !locked;
        if (i < locks.size() && locks[i] && locks[i]->activeSelf() != locked) locks[i]->setActive(locked);
        if (i < lockTexts.size() && lockTexts[i] && lockTexts[i]->text != lock) lockTexts[i]->text = lock;
    }
}

void CarPicks::onUpdate() {
    const auto current = static_cast<std::size_t>(PlayerInfo::CURRENT_CAR);
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i] && marks[i]->activeSelf() != (i == current)) marks[i]->setActive(i == current);
    // A reset on the player panel locks the cars again while the map is open.
    showLocks();
}

void CarPicks::reflect(zw::Reflect& r) {
    r.field("marks", marks);
    r.field("buttons", buttons);
    r.field("locks", locks);
    r.field("lockTexts", lockTexts);
}
