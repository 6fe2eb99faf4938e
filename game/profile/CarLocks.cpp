#include "game/profile/CarLocks.h"

#include "game/profile/PlayerInfo.h"

namespace {
struct Lock {
    CarType type;
    const bool* available; // null: never locked
    const char* text;
};
const Lock kLocks[] = {
    {CarType::CarAclass, nullptr, ""}, // the first car is never locked
    {CarType::CarMuscle, &PlayerInfo::CAR_MUSCLE_ISAVAILABLE, "Complete level 1 to unlock the car"},
    {CarType::Car4X4, &PlayerInfo::CAR_4X4_ISAVAILABLE, "Complete level 2 to unlock the car"},
    {CarType::CarMinivan, &PlayerInfo::CAR_MINIVAN_ISAVAILABLE, "Complete level 3 to unlock the car"},
    {CarType::CarTruck, &PlayerInfo::CAR_TRUCK_ISAVAILABLE, "Will be available soon"},
};
const Lock* lockOf(CarType type) {
    for (const Lock& l : kLocks)
        if (l.type == type) return &l;
    return nullptr;
}
} // namespace

bool carIsAvailable(CarType type) {
    const Lock* l = lockOf(type);
    return l && (!l->available || *l->available);
}

std::optional<std::string> carLockText(CarType type) {
    const Lock* l = lockOf(type);
    if (!l) return std::nullopt;
    return carIsAvailable(type) ? std::string() : std::string(l->text);
}
