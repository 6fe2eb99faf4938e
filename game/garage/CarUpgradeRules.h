// The rules of a car's upgrade component that do not depend on the car simulation: where a
// car's eight levels are saved, the next-level rule, and which part objects a level shows.
// CarUpgradeControl is built on these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/common/Enums.h"
#include "game/profile/CarCatalogue.h"

// Where a car saves its levels, from its catalogue row: CAR_ACLASS_…, CAR_MUSCLE_…, CAR_4X4_…, CAR_MINIVAN_… or
// CAR_TRUCK_…; nothing for a value outside the five cars, which then neither applies nor saves
// anything.
std::optional<SavedCarLevels> savedLevelsOf(CarType carType);

// The level after `level` for a kind whose value list has `entries` entries: one up, and past
// the last level (entries - 1) either back to 0 (`wrapAfterLast`) or the last level again. Any
// level at or past the last gives that same result, so a stale saved level cannot run away.
std::int32_t nextUpgradeLevel(std::int32_t level, std::size_t entries, bool wrapAfterLast);

// Which list of a part family a level switches on (0 for the family's first list), or -1 when
// the level shows none of them.
//   engine: 1–2 → 0, 3–4 → 1, 5–6 → 2, 7–8 → 3, 9 → 4        armor, weapon: 1–5 → 0–4
//   wheels: 0–5 → 0–5                                         spoiler: 1–4 → 0–3
//   NO2: every level but 0 → 0
int engineListFor(std::int32_t level);
int armorListFor(std::int32_t level);
int weaponListFor(std::int32_t level);
int wheelsListFor(std::int32_t level);
int spoilerListFor(std::int32_t level);
int no2ListFor(std::int32_t level);

using PartList = std::vector<zw::Ref<zw::SceneObject>>;

// Switches off every object in every list of the family, then switches on every object of list
// `index` (none when -1), so at most one list of a family is on. Objects already destroyed are
// skipped.
void showOnlyPartList(std::initializer_list<PartList*> family, int index);
