/*
 * Builds the one table that ties each car to its texts, template and PlayerInfo fields, and offers
 * lookup by type and by steps around the table. Rows hold pointers to the PlayerInfo fields, not
 * copies, so readers see the current saved values.
 */
#include "game/profile/CarCatalogue.h"

#include "game/profile/PlayerInfo.h"

// Pastes the car's prefix onto each field name. The order must match SavedCarLevels: all eight are
// int32 pointers, so a swapped pair would still compile.
#define ZW_SAVED_LEVELS(P)                                                                        \
    SavedCarLevels{&PlayerInfo::P##_MOTORLEVEL, &PlayerInfo::P##_TRANSMISSIONLEVEL,               \
                   &PlayerInfo::P##_COOLINGLEVEL, &PlayerInfo::P##_ARMORLEVEL,                    \
                   &PlayerInfo::P##_WEAPONLEVEL,  &PlayerInfo::P##_UNDERCARRIAGELEVEL,            \
                   &PlayerInfo::P##_NO2LEVEL,     &PlayerInfo::P##_AERODYNAMICSLEVEL}

const std::array<CarInfo, kCarCount>& carCatalogue() {
    // The A-Class is the car every player starts with: it is never locked and its flag is not read.
    static const std::array<CarInfo, kCarCount> cars = {{
        {CarType::CarAclass, "A-Class", 1, "cars/AClass", &PlayerInfo::CAR_ACLASS,
         &PlayerInfo::CAR_ACLASS_ISAVAILABLE, nullptr, ZW_SAVED_LEVELS(CAR_ACLASS)},
        {CarType::CarMuscle, "Muscle", 2, "cars/Muscle", &PlayerInfo::CAR_MUSCLE,
         &PlayerInfo::CAR_MUSCLE_ISAVAILABLE, "Complete level 1 to unlock the car", ZW_SAVED_LEVELS(CAR_MUSCLE)},
        {CarType::Car4X4, "4X4", 3, "cars/4X4", &PlayerInfo::CAR_4X4, &PlayerInfo::CAR_4X4_ISAVAILABLE,
         "Complete level 2 to unlock the car", ZW_SAVED_LEVELS(CAR_4X4)},
        {CarType::CarMinivan, "Minivan", 4, "cars/Minivan", &PlayerInfo::CAR_MINIVAN,
         &PlayerInfo::CAR_MINIVAN_ISAVAILABLE, "Complete level 3 to unlock the car", ZW_SAVED_LEVELS(CAR_MINIVAN)},
        {CarType::CarTruck, "Truck", 5, "cars/Truck", &PlayerInfo::CAR_TRUCK, &PlayerInfo::CAR_TRUCK_ISAVAILABLE,
         "Will be available soon", ZW_SAVED_LEVELS(CAR_TRUCK)},
    }};
    return cars;
}

#undef ZW_SAVED_LEVELS

// Searches by type rather than by position, so it does not depend on the row order.
const CarInfo* carInfo(CarType type) {
    for (const CarInfo& car : carCatalogue())
        if (car.type == type) return &car;
    return nullptr;
}

// The car must be a reference into carCatalogue(), not a copy, since its position comes from its
// address.
const CarInfo& carAfter(const CarInfo& car, int step) {
    const auto& cars = carCatalogue();
    const auto n = static_cast<int>(cars.size());
    const int at = static_cast<int>(&car - cars.data());
    // Adding n keeps a negative remainder in range: from row 0, step -1 gives (-1 + 5) % 5 = 4,
    // the Truck.
    return cars[static_cast<std::size_t>(((at + step) % n + n) % n)];
}
