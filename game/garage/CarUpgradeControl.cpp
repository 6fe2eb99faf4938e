/*
 * Gives a car the effects of its eight upgrade levels: numbers in its CarPhysicsControl, visible
 * parts, and the levels stored for its car type. The work is driven by the table from kinds(),
 * whose rows name the fields and functions of one kind by member pointer. At start the saved
 * levels go through applyLevel, which does not save; an Upgrade call goes through raise, which
 * picks the next level, writes it, shows its parts and then saves. Both first check the level
 * against the kind's value list, and the write functions rely on that check.
 */
#include "game/garage/CarUpgradeControl.h"

#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWheel.h"
#include "game/garage/CarUpgradeRules.h"
#include "game/garage/UpgradesTable.h"

namespace {

// The sign test comes first because a negative level cast to size_t would become a huge number.
// With 4 entries, levels 0 to 3 pass.
bool hasEntry(const std::vector<float>& list, std::int32_t l) {
    return l >= 0 && static_cast<std::size_t>(l) < list.size();
}

} // namespace

// ---- start --------------------------------------------------------------------------------

void CarUpgradeControl::onStart() {
    // Must come before any level is applied, because writeParameters does nothing without the
    // physics component. It replaces whatever reference the field held before.
    carPhysicsControl = get<CarPhysicsControl>();
    if (!carPhysicsControl)
        zw::log("CarUpgradeControl on " + object().name() +
                ": no CarPhysicsControl on the car; levels change the parts only");
    applySavedLevels();
    // Runs after the saved levels so that it compares with the saved one: saved 0 and trial 1
    // gives 1 if NO2times has that entry, while saved 2 and trial 1 stays 2. Nothing is saved
    // here.
    if (levelNO2 < trialNO2Level) setNO2Level(trialNO2Level);
}

void CarUpgradeControl::applySavedLevels() {
    const std::optional<SavedCarLevels> saved = savedLevelsOf(carType);
    if (!saved) return;
    // The saved struct holds pointers to the stored levels: the inner expression picks this kind's
    // pointer, and the outer star reads the level behind it.
    for (const Kind& k : kinds()) (this->*k.set)(*(*saved.*k.saved));
}

// ---- applying a level ---------------------------------------------------------------------

void CarUpgradeControl::setMotorLevel(std::int32_t l) { applyLevel(UpgradeType::Motor, l); }
void CarUpgradeControl::setTransmissionLevel(std::int32_t l) { applyLevel(UpgradeType::Transmission, l); }
void CarUpgradeControl::setCoolingLevel(std::int32_t l) { applyLevel(UpgradeType::Cooling, l); }
void CarUpgradeControl::setArmorLevel(std::int32_t l) { applyLevel(UpgradeType::Armor, l); }
void CarUpgradeControl::setWeaponLevel(std::int32_t l) { applyLevel(UpgradeType::Weapon, l); }
void CarUpgradeControl::setUndercarriageLevel(std::int32_t l) { applyLevel(UpgradeType::Wheels, l); }
void CarUpgradeControl::setNO2Level(std::int32_t l) { applyLevel(UpgradeType::NO2, l); }
void CarUpgradeControl::setAerodynamicsLevel(std::int32_t l) { applyLevel(UpgradeType::Aerodynamics, l); }

void CarUpgradeControl::applyLevel(UpgradeType type, std::int32_t l) {
    const Kind& k = kind(type);
    // A saved level the car has no entry for leaves the kind exactly as the template has it.
    if (!hasEntry(this->*k.values, l)) return;
    // The level is set even on a car without physics, so the parts and a later save still agree
    // with it.
    this->*k.level = l;
    writeParameters(k, l);
    if (k.show) (this->*k.show)(l);
}

void CarUpgradeControl::writeParameters(const Kind& k, std::int32_t l) {
    CarPhysicsControl* car = carPhysicsControl.get();
    if (!car) return;
    // Wheels has a null parameter in the table, as it writes several values, so it must leave
    // before the member pointer below is used.
    if (k.type == UpgradeType::Wheels) {
        writeUndercarriage(l);
        return;
    }
    car->*k.parameter = (this->*k.values)[static_cast<std::size_t>(l)];
    // Level 0 has an entry in the list like the others, but it means the car has no NO2; a level
    // above it equips the car.
    if (k.type == UpgradeType::NO2) car->NO2isEquipped = l != 0;
}

// Needs a car that is not null and a level within SidewaysFrictions. The callers check both,
// SidewaysFrictions being the value list of the Wheels row.
void CarUpgradeControl::writeUndercarriage(std::int32_t l) {
    CarPhysicsControl* car = carPhysicsControl.get();
    const std::size_t i = static_cast<std::size_t>(l);
    // The companion lists should be as long as SidewaysFrictions; a short one keeps the car's
    // current value rather than reading past its end.
    const bool steering = hasEntry(SteeringAngles, l);
    const bool suspension = hasEntry(SuspensionDistances, l);
    if (!steering || !suspension) {
        std::string missing = steering ? "" : "SteeringAngles";
        if (!suspension) missing += missing.empty() ? "SuspensionDistances" : " or SuspensionDistances";
        zw::log("CarUpgradeControl on " + object().name() + ": undercarriage level " + std::to_string(l) +
                " has no " + missing + " entry; kept as it is");
    }
    if (steering) car->steeringAngle = SteeringAngles[i];
    for (const zw::Ref<zw::PhysicsWheel>& wheel : car->wheelColliders) {
        if (!wheel) continue;
        // The curve is changed as a copy and put back whole, so only its stiffness differs and the
        // wheel keeps the rest of it.
        zw::FrictionCurve curve = wheel->sidewaysFriction;
        curve.stiffness = SidewaysFrictions[i];
        wheel->sidewaysFriction = curve;
        if (suspension) wheel->suspensionDistance = SuspensionDistances[i];
    }
}

// ---- raising a level ----------------------------------------------------------------------

void CarUpgradeControl::UpgradeMotor() { raise(UpgradeType::Motor); }
void CarUpgradeControl::UpgradeTransmission() { raise(UpgradeType::Transmission); }
void CarUpgradeControl::UpgradeCooling() { raise(UpgradeType::Cooling); }
void CarUpgradeControl::UpgradeArmor() { raise(UpgradeType::Armor); }
void CarUpgradeControl::UpgradeWeapons() { raise(UpgradeType::Weapon); }
void CarUpgradeControl::UpgradeUndercarriage() { raise(UpgradeType::Wheels); }
void CarUpgradeControl::UpgradeNO2() { raise(UpgradeType::NO2); }
void CarUpgradeControl::UpgradeAerodynamics() { raise(UpgradeType::Aerodynamics); }

void CarUpgradeControl::raise(UpgradeType type) {
    const Kind& k = kind(type);
    const std::vector<float>& values = this->*k.values;
    const std::int32_t next = levelIncrease(this->*k.level, values);
    // Only an empty list or a level field far below 0 gets here; reading such an entry would
    // run off the list, so the car stays as it is.
    if (!hasEntry(values, next)) {
        zw::log("CarUpgradeControl on " + object().name() + ": " + upgradeTypeName(type) + " level " +
                std::to_string(next) + " is not in its list of " + std::to_string(values.size()) +
                "; nothing upgraded");
        return;
    }
    this->*k.level = next;
    writeParameters(k, next);
    // Comes after writeParameters, which has just set NO2TimeMax for the new level, so the refill
    // reaches the new maximum: if that went from 3 to 5, NO2Time becomes 5. Applying a saved level
    // does not refill.
    if (type == UpgradeType::NO2 && carPhysicsControl) carPhysicsControl->NO2Time = carPhysicsControl->NO2TimeMax;
    if (k.show) (this->*k.show)(next);
    // Comes last because it reads the level fields, which must already hold the new level.
    SaveCarData();
}

std::int32_t CarUpgradeControl::levelIncrease(std::int32_t levelVariable, const std::vector<float>& parameters) {
    // Passes the number of entries, not the highest level: a list of 4 has levels 0 to 3.
    return nextUpgradeLevel(levelVariable, parameters.size(), repeatLevelsAfterMaximal);
}

void CarUpgradeControl::SaveCarData() {
    const std::optional<SavedCarLevels> saved = savedLevelsOf(carType);
    if (!saved) return;
    // Writes the levels of all eight kinds, not just the one raised. The stored values change
    // although saved is const, because it holds pointers to them.
    for (const Kind& k : kinds()) *(*saved.*k.saved) = this->*k.level;
}

// ---- parts --------------------------------------------------------------------------------

void CarUpgradeControl::showEngine(std::int32_t level) {
    // The level is not used as an index here; engineListFor turns it into the choice among these
    // lists, and the other show functions work the same way.
    showOnlyPartList({&EngineToShow_1, &EngineToShow_2, &EngineToShow_3, &EngineToShow_4, &EngineToShow_5},
                     engineListFor(level));
}
void CarUpgradeControl::showArmor(std::int32_t level) {
    showOnlyPartList({&ArmorToShow_1, &ArmorToShow_2, &ArmorToShow_3, &ArmorToShow_4, &ArmorToShow_5},
                     armorListFor(level));
}
void CarUpgradeControl::showWeapon(std::int32_t level) {
    showOnlyPartList({&WeaponToShow_1, &WeaponToShow_2, &WeaponToShow_3, &WeaponToShow_4, &WeaponToShow_5},
                     weaponListFor(level));
}
void CarUpgradeControl::showWheels(std::int32_t level) {
    // Wheels alone has a list numbered 0, so its lists start one number lower than those of the
    // other kinds.
    showOnlyPartList({&WheelsToShow_0, &WheelsToShow_1, &WheelsToShow_2, &WheelsToShow_3, &WheelsToShow_4,
                      &WheelsToShow_5},
                     wheelsListFor(level));
}
void CarUpgradeControl::showSpoiler(std::int32_t level) {
    showOnlyPartList({&SpoilerToShow_1, &SpoilerToShow_2, &SpoilerToShow_3, &SpoilerToShow_4},
                     spoilerListFor(level));
}
void CarUpgradeControl::showNO2(std::int32_t level) { showOnlyPartList({&NO2ToShow}, no2ListFor(level)); }

// ---- the kinds ----------------------------------------------------------------------------

const std::array<CarUpgradeControl::Kind, 8>& CarUpgradeControl::kinds() {
    using C = CarUpgradeControl;
    using P = CarPhysicsControl;
    using S = SavedCarLevels;
    // Built once and shared by all cars, since a member pointer names a field without holding an
    // object. The columns are type, level field, value list, prices, saved level, setter, upgrade
    // call, parts function and physics field. Transmission and Cooling have no parts function, so
    // their levels change nothing visible; Wheels has no single physics field because
    // writeUndercarriage sets its values.
    static const std::array<Kind, 8> table = {{
        {UpgradeType::Motor, &C::LevelMotor, &C::MotorTorques, &C::PricesMotor, &S::motor, &C::setMotorLevel,
         &C::UpgradeMotor, &C::showEngine, &P::motorTorque},
        {UpgradeType::Transmission, &C::LevelTransmission, &C::MaxVelocities, &C::PricesTransmission, &S::transmission,
         &C::setTransmissionLevel, &C::UpgradeTransmission, nullptr, &P::maxVelocity},
        {UpgradeType::Cooling, &C::levelCooling, &C::TimesBeforeBurnout, &C::PricesCooling, &S::cooling,
         &C::setCoolingLevel, &C::UpgradeCooling, nullptr, &P::maxTimeBeforeBurnout},
        {UpgradeType::Armor, &C::levelArmor, &C::MaxHPs, &C::PricesArmor, &S::armor, &C::setArmorLevel,
         &C::UpgradeArmor, &C::showArmor, &P::maxHp},
        {UpgradeType::Weapon, &C::levelWeapons, &C::VelocityDrops, &C::PricesWeapon, &S::weapon, &C::setWeaponLevel,
         &C::UpgradeWeapons, &C::showWeapon, &P::velocityDrop},
        {UpgradeType::Wheels, &C::levelUndercarriage, &C::SidewaysFrictions, &C::PricesUndercariage,
         &S::undercarriage, &C::setUndercarriageLevel, &C::UpgradeUndercarriage, &C::showWheels, nullptr},
        {UpgradeType::NO2, &C::levelNO2, &C::NO2times, &C::PricesNO2, &S::no2, &C::setNO2Level, &C::UpgradeNO2,
         &C::showNO2, &P::NO2TimeMax},
        {UpgradeType::Aerodynamics, &C::levelAerodynamics, &C::FloatingForces, &C::PricesAerodynamics,
         &S::aerodynamics, &C::setAerodynamicsLevel, &C::UpgradeAerodynamics, &C::showSpoiler, &P::floatingForce},
    }};
    return table;
}

const CarUpgradeControl::Kind& CarUpgradeControl::kind(UpgradeType type) {
    for (const Kind& k : kinds())
        if (k.type == type) return k;
    return kinds().front(); // not reached: every UpgradeType has a row
}

// ---- reflection ---------------------------------------------------------------------------

void CarUpgradeControl::reflect(zw::Reflect& r) {
    // Only the fields named here are handed to the reflection object, so a new kind needs its
    // level, lists and parts added here as well as a row in kinds().
    ZW_FIELDS(r, carPhysicsControl, carType, repeatLevelsAfterMaximal, LevelMotor, MotorTorques, PricesMotor,
              LevelTransmission, MaxVelocities, PricesTransmission, levelCooling, TimesBeforeBurnout,
              PricesCooling, levelUndercarriage, SidewaysFrictions, SuspensionDistances, SteeringAngles,
              PricesUndercariage, levelArmor, MaxHPs, PricesArmor, levelWeapons, VelocityDrops, PricesWeapon,
              levelAerodynamics, FloatingForces, PricesAerodynamics, levelNO2, NO2times, PricesNO2,
              ArmorToShow_1, ArmorToShow_2, ArmorToShow_3, ArmorToShow_4, ArmorToShow_5, WeaponToShow_1,
              WeaponToShow_2, WeaponToShow_3, WeaponToShow_4, WeaponToShow_5, EngineToShow_1, EngineToShow_2,
              EngineToShow_3, EngineToShow_4, EngineToShow_5, WheelsToShow_0, WheelsToShow_1, WheelsToShow_2,
              WheelsToShow_3, WheelsToShow_4, WheelsToShow_5, SpoilerToShow_1, SpoilerToShow_2,
              SpoilerToShow_3, SpoilerToShow_4, NO2ToShow);
}
