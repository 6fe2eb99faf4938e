/*
 * Answers from the car's catalogue row; a null lock text counts as available, so carLockText never
 * builds a string from null.
 */
#include "game/profile/CarLocks.h"

#include "game/profile/CarCatalogue.h"

bool carIsAvailable(CarType type) {
    const CarInfo* car = carInfo(type);
    return car && (!car->lockText || *car->available);
}

std::optional<std::string> carLockText(CarType type) {
    const CarInfo* car = carInfo(type);
    if (!car) return std::nullopt;
    return carIsAvailable(type) ? std::string() : std::string(car->lockText);
}
