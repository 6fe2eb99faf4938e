/*
 * Keeps the car buttons, padlocks and lock texts in step with the availability flags, and the
 * marks with PlayerInfo::CURRENT_CAR. shownLocked_ records the state last displayed, and onUpdate
 * compares it with the flags to decide on a redraw.
 */
#include "game/profile/CarPicks.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/common/Switch.h"
#include "game/profile/CarCatalogue.h"
#include "game/profile/CarLocks.h"
#include "game/profile/PlayerInfo.h"

void CarPicks::onStart() { showLocks(); }

void CarPicks::showLocks() {
    for (std::size_t i = 0; i < kCarCount; ++i) {
        const CarType type = static_cast<CarType>(i);
        const bool locked = !carIsAvailable(type);
        // Recorded even where the lists are shorter; otherwise onUpdate would see a difference
        // every time and redraw endlessly.
        shownLocked_[i] = locked;
        if (i < buttons.size() && buttons[i]) buttons[i]->interactable = !locked;
        if (i < locks.size()) setActiveIfSet(locks[i], locked);
        if (i < lockTexts.size() && lockTexts[i]) lockTexts[i]->text = carLockText(type).value_or("");
    }
}

void CarPicks::onUpdate() {
    // A value beyond the list matches no index, so every mark goes off.
    const auto current = static_cast<std::size_t>(PlayerInfo::CURRENT_CAR);
    for (std::size_t i = 0; i < marks.size(); ++i) setActiveIfSet(marks[i], i == current);
    // A reset on the player panel locks the cars again while the map is open.
    for (std::size_t i = 0; i < kCarCount; ++i)
        if (shownLocked_[i] != !carIsAvailable(static_cast<CarType>(i))) {
            // Refreshes all five cars at once, so the first difference is enough.
            showLocks();
            break;
        }
}

void CarPicks::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, marks, buttons, locks, lockTexts);
}
