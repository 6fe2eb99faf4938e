// The car's upgrades. Holds the car's eight upgrade levels and, per kind, the designer lists of
// values and prices indexed by level; applies a level to the car simulation's parameters and
// switches on the part objects fitted at that level (engine, armor, weapon, wheels, spoiler,
// NO2 bottles). When it starts it applies the levels saved for its car in PlayerInfo; the
// garage raises a level through the Upgrade… operations after charging the price, and each
// raise writes the car's levels back into PlayerInfo (the garage then saves the progress file).
// Nothing here runs per frame.
//
// Start order: this type starts before CarPhysicsControl (executionOrder −100 against 0), so the
// simulation copies the upgraded maxHp, maxTimeBeforeBurnout and NO2TimeMax into its running
// values when it starts.
//
// List rules (checked by upgradeListProblems): entry k of a value list is the parameter at level
// k, so a kind's last level is its value list's length − 1 (SidewaysFrictions decides for the
// undercarriage, SuspensionDistances and SteeringAngles are at least as long); the price list
// has the same length, entry k being the price of level k (entry 0 never charged).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/common/Enums.h"
#include "game/garage/CarUpgradeRules.h"
#include "game/vehicle/CarPhysicsControl.h"

class CarUpgradeControl : public zw::Component {
    ZW_COMPONENT(CarUpgradeControl)
public:
    static constexpr int executionOrder = -100; // before CarPhysicsControl (0) on the same car

    zw::Ref<CarPhysicsControl> carPhysicsControl; // the car's simulation, found when starting
    CarType carType = CarType::CarAclass;         // selects the car's saved level fields
    bool repeatLevelsAfterMaximal = false;        // raising past the last level wraps to 0

    std::int32_t LevelMotor = 0;
    std::vector<float> MotorTorques; // motorTorque by level (drive value)
    std::vector<float> PricesMotor;

    std::int32_t LevelTransmission = 0;
    std::vector<float> MaxVelocities; // maxVelocity by level, units/s
    std::vector<float> PricesTransmission;

    std::int32_t levelCooling = 0;
    std::vector<float> TimesBeforeBurnout; // maxTimeBeforeBurnout by level, seconds
    std::vector<float> PricesCooling;

    std::int32_t levelUndercarriage = 0;
    std::vector<float> SidewaysFrictions;   // sideways friction stiffness of every wheel; decides the last level
    std::vector<float> SuspensionDistances; // suspension distance of every wheel, world units
    std::vector<float> SteeringAngles;      // steeringAngle by level, degrees
    std::vector<float> PricesUndercariage;

    std::int32_t levelArmor = 0;
    std::vector<float> MaxHPs; // maxHp by level
    std::vector<float> PricesArmor;

    std::int32_t levelWeapons = 0;
    std::vector<float> VelocityDrops; // velocityDrop by level, % of speed lost on impact
    std::vector<float> PricesWeapon;

    std::int32_t levelAerodynamics = 0;
    std::vector<float> FloatingForces; // floatingForce by level, upward acceleration in the air
    std::vector<float> PricesAerodynamics;

    std::int32_t levelNO2 = 0;
    std::vector<float> NO2times; // NO2TimeMax by level, seconds of boost; level 0 has no NO2
    std::vector<float> PricesNO2;
    // Set on a car the player only tries out (the test ground): NO2 is fitted at least at this
    // level when the car starts, over the saved level. Not a designer field; 0 changes nothing.
    std::int32_t trialNO2Level = 0;

    using Parts = std::vector<zw::Ref<zw::SceneObject>>;
    Parts ArmorToShow_1, ArmorToShow_2, ArmorToShow_3, ArmorToShow_4, ArmorToShow_5;         // armor levels 1–5
    Parts WeaponToShow_1, WeaponToShow_2, WeaponToShow_3, WeaponToShow_4, WeaponToShow_5;    // weapon levels 1–5
    Parts EngineToShow_1, EngineToShow_2, EngineToShow_3, EngineToShow_4, EngineToShow_5;    // motor 1–2, 3–4, 5–6, 7–8, 9
    Parts WheelsToShow_0, WheelsToShow_1, WheelsToShow_2, WheelsToShow_3, WheelsToShow_4,
        WheelsToShow_5;                                                                     // undercarriage 0–5
    Parts SpoilerToShow_1, SpoilerToShow_2, SpoilerToShow_3, SpoilerToShow_4;                // aerodynamics 1–4
    Parts NO2ToShow;                                                                        // every NO2 level from 1

    // Raise one kind by a level (see levelIncrease), apply it and write the car's levels into
    // PlayerInfo. Called by the garage once it has charged the price.
    void UpgradeMotor();
    void UpgradeTransmission();
    void UpgradeCooling();
    void UpgradeArmor();
    void UpgradeWeapons();
    void UpgradeUndercarriage();
    void UpgradeNO2(); // also refills the NO2 tank to the new maximum
    void UpgradeAerodynamics();

    void onStart() override;
    void reflect(zw::Reflect& r) override;

    // One upgrade kind as a car holds it: the fields above that belong to it, where its level is
    // saved and the operations that apply, raise and show it. The garage reads levels and
    // prices through these rows and raises a level with `raise`.
    struct Kind {
        UpgradeType type;
        std::int32_t CarUpgradeControl::*level;
        std::vector<float> CarUpgradeControl::*values; // the deciding list: its last entry is the last level
        std::vector<float> CarUpgradeControl::*prices;
        std::int32_t* SavedCarLevels::*saved;
        void (CarUpgradeControl::*set)(std::int32_t); // apply a saved level
        void (CarUpgradeControl::*raise)();           // what the garage calls once it has charged
        void (CarUpgradeControl::*show)(std::int32_t); // nullptr: nothing visible
        float CarPhysicsControl::*parameter;           // nullptr: the undercarriage, which sets several
    };
    // The eight kinds, in the order a car applies its saved levels when it starts.
    static const std::array<Kind, 8>& kinds();
    static const Kind& kind(UpgradeType type);

private:
    void applySavedLevels();
    // Apply one saved level: a level outside the kind's list changes nothing at all.
    void setMotorLevel(std::int32_t l);
    void setTransmissionLevel(std::int32_t l);
    void setCoolingLevel(std::int32_t l);
    void setArmorLevel(std::int32_t l);
    void setWeaponLevel(std::int32_t l);
    void setUndercarriageLevel(std::int32_t l);
    void setNO2Level(std::int32_t l);
    void setAerodynamicsLevel(std::int32_t l);

    // The level after `levelVariable` for a kind with these values: one up; past the last
    // level 0 when repeatLevelsAfterMaximal, else the last level again.
    std::int32_t levelIncrease(std::int32_t levelVariable, const std::vector<float>& parameters);
    // The eight levels into this car's PlayerInfo fields (nothing for an unknown carType).
    void SaveCarData();

    // Switch one part family to the parts of `level` (see CarUpgradeRules for the mapping).
    void showEngine(std::int32_t level);
    void showArmor(std::int32_t level);
    void showWeapon(std::int32_t level);
    void showWheels(std::int32_t level);
    void showSpoiler(std::int32_t level);
    void showNO2(std::int32_t level);

    // Shared by applying and raising. Entry l of the kind's lists goes into the simulation; l is
    // a valid index of the deciding list.
    void writeParameters(const Kind& kind, std::int32_t l);
    void writeUndercarriage(std::int32_t l);
    void applyLevel(UpgradeType type, std::int32_t l);
    void raise(UpgradeType type);
};
