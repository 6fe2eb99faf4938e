// The enumerations shared across the game. Every one is stored as a 32-bit integer (saves,
// scene files), so the values below are part of the file formats and never change.
#pragma once

#include <cstdint>

// The driven car; selects the player-state fields of a car and its money multiplier.
enum class CarType : std::int32_t {
    CarAclass = 0,
    CarMuscle = 1,
    Car4X4 = 2,
    CarMinivan = 3,
    CarTruck = 4,
};

// Key of the fixed upgrade reference tables only; note the order differs from CarType.
enum class Car : std::int32_t {
    car_4x4 = 0,
    car_Aclass = 1,
    car_Muscle = 2,
    car_Minivan = 3,
    car_Truck = 4,
};

// The eight kinds of upgrade. Wheels is the undercarriage.
enum class UpgradeType : std::int32_t {
    Motor = 0,
    Transmission = 1,
    Cooling = 2,
    Wheels = 3,
    Weapon = 4,
    Armor = 5,
    Aerodynamics = 6,
    NO2 = 7,
};

// Where a race stands.
enum class RaceStatus : std::int32_t {
    Broken = 0,
    Overheated = 1,
    Complete = 2,
    Interrupted = 3,
    Ongoing = 4,
};

// The three counted kinds of breakable box.
enum class BoxType : std::int32_t {
    wooden = 0,
    army = 1,
    metal = 2,
};

// The two starting profiles of a player snapshot.
enum class PlayerType : std::int32_t {
    Default = 0,
    Developer = 1,
};
