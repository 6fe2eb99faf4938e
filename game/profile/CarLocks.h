// Which of the five cars the player may drive, and what a locked one says it needs, as the car
// catalogue has it: the map's car buttons and its picks ask here.
#pragma once

#include <optional>
#include <string>

#include "game/common/Enums.h"

// The player's availability flag for the car; false for a value that names no car.
bool carIsAvailable(CarType type);
// What unlocks a locked car ("Complete level 1 to unlock the car"); empty for an available car;
// nothing for a value that names no car.
std::optional<std::string> carLockText(CarType type);
