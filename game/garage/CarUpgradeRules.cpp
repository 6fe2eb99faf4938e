/*
 * Turns an upgrade level into what follows from it: the next level, or the parts to show. A level
 * goes through one of the list functions to an index, and showOnlyPartList makes that index
 * visible, with -1 leaving the whole family off.
 */
#include "game/garage/CarUpgradeRules.h"

std::optional<SavedCarLevels> savedLevelsOf(CarType carType) {
    if (const CarInfo* car = carInfo(carType)) return car->levels;
    return std::nullopt;
}

std::int32_t nextUpgradeLevel(std::int32_t level, std::size_t entries, bool wrapAfterLast) {
    // In 64 bits: a level of INT32_MAX must not overflow when raised.
    const std::int64_t last = static_cast<std::int64_t>(entries) - 1;
    const std::int64_t next = static_cast<std::int64_t>(level) + 1;
    // With 5 entries the last level is 4: raising 4, or a stale 9, gives 0 when wrapping and 4
    // otherwise.
    if (next > last) return wrapAfterLast ? 0 : static_cast<std::int32_t>(last);
    return static_cast<std::int32_t>(next);
}

int engineListFor(std::int32_t level) { return level >= 1 && level <= 9 ? (level - 1) / 2 : -1; }
int armorListFor(std::int32_t level) { return level >= 1 && level <= 5 ? level - 1 : -1; }
int weaponListFor(std::int32_t level) { return level >= 1 && level <= 5 ? level - 1 : -1; }
int wheelsListFor(std::int32_t level) { return level >= 0 && level <= 5 ? level : -1; }
int spoilerListFor(std::int32_t level) { return level >= 1 && level <= 4 ? level - 1 : -1; }
int no2ListFor(std::int32_t level) { return level != 0 ? 0 : -1; }

void showOnlyPartList(std::initializer_list<PartList*> family, int index) {
    // Everything goes off before anything goes on, so an object that sits in two lists still ends
    // up on when one of them is chosen.
    for (PartList* list : family)
        for (zw::Ref<zw::SceneObject>& part : *list)
            if (part) part->setActive(false);
    if (index < 0 || static_cast<std::size_t>(index) >= family.size()) return;
    for (zw::Ref<zw::SceneObject>& part : *family.begin()[index])
        if (part) part->setActive(true);
}
