// The five cars, one row each, in the order the garage's arrows scroll through them (which is
// the order of CarType): what the game knows of a car besides its template. The garage, the
// race and the car's upgrade component read these rows instead of naming the cars themselves,
// so a car is described here once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/common/Enums.h"

// The eight PlayerInfo level fields of one car, in the order a car applies them when it starts.
struct SavedCarLevels {
    std::int32_t* motor;
    std::int32_t* transmission;
    std::int32_t* cooling;
    std::int32_t* armor;
    std::int32_t* weapon;
    std::int32_t* undercarriage;
    std::int32_t* no2;
    std::int32_t* aerodynamics;
};

struct CarInfo {
    CarType type;
    const char* name;                 // on the garage stand and the race screen
    std::int32_t multiplier;          // the race's money multiplier
    const char* stockTemplate;        // the car's template file, for a level started on its own
    zw::Ref<zw::SceneObject>* stored; // PlayerInfo::CAR_…: the template the garage hands the race
    bool* available;                  // PlayerInfo::CAR_…_ISAVAILABLE
    const char* lockText;             // the garage's text while it is locked; nullptr: never locked
    SavedCarLevels levels;            // PlayerInfo::CAR_…_…LEVEL
};

inline constexpr std::size_t kCarCount = 5;

const std::array<CarInfo, kCarCount>& carCatalogue();

// The row of a car; nullptr for a value outside the five.
const CarInfo* carInfo(CarType type);

// The car `step` rows on from `car`, round the catalogue (the garage's right arrow is +1).
const CarInfo& carAfter(const CarInfo& car, int step);
