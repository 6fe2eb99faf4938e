/*
 * Resets, creates and reflects the class-wide profile state, and leaves the file work to
 * SaveSystem. A new profile goes through createPlayer, which clears everything before it sets the
 * name and avatar; a stored one is read into a SerializableData record, which then overwrites the
 * static fields. There is one current profile at a time, and loading or creating another replaces
 * it in place. Saving names the file after the current PlayerName, so the name must be set before
 * savePlayerData is called.
 */
#include "game/profile/PlayerInformation.h"

#include <utility>

#include "game/profile/SaveSystem.h"
#include "game/profile/SerializableData.h"

// True does not mean that a profile was loaded: a refused name, a missing file and a record of
// another class also give true and leave the fields as they were. Only a file that SaveSystem
// fails to read or convert gives false.
bool PlayerInformation::loadPlayerData(std::string playerName) {
    bool unreadable = false;
    // An empty result skips the copy, so the fields change only from a record that was converted
    // without error. PlayerIsChoosen is not part of that record, so loading alone does not mark
    // the profile as chosen.
    if (std::optional<SerializableData> data = SaveSystem::loadPlayerData(std::move(playerName), &unreadable))
        data->fillPlayerInformation();
    return !unreadable;
}

bool PlayerInformation::savePlayerData() { return SaveSystem::savePlayerData(); }

// The values set here differ from the header's initializers, which give 99999999 money, upgrade
// levels of 0, "4X4" as the current car and all five levels open. A change to one set does not
// carry over to the other.
void PlayerInformation::clearPlayerData() {
    PlayerIsChoosen = false;
    PlayerName = "Unknown Vagabund";
    PlayerAvatar = "None";
    PlayerMoney = 200;
    isAClassAvailable = true;
    isMuscleAvailable = false;
    is4x4Available = false;
    isWanAvailable = false;
    isTruckAvailable = false;
    // Every car of a fresh profile starts at level 1 in every kind, the Truck's included.
    engineLevel_AClass = 1;
    transmissionLevel_AClass = 1;
    coolingLevel_AClass = 1;
    armorLevel_AClass = 1;
    weaponLevel_AClass = 1;
    undercarriageLevel_AClass = 1;
    aerodynamicsLevel_AClass = 1;
    NO2Level_AClass = 1;
    engineLevel_Muscle = 1;
    transmissionLevel_Muscle = 1;
    coolingLevel_Muscle = 1;
    armorLevel_Muscle = 1;
    weaponLevel_Muscle = 1;
    undercarriageLevel_Muscle = 1;
    aerodynamicsLevel_Muscle = 1;
    NO2Level_Muscle = 1;
    engineLevel_4x4 = 1;
    transmissionLevel_4x4 = 1;
    coolingLevel_4x4 = 1;
    armorLevel_4x4 = 1;
    weaponLevel_4x4 = 1;
    undercarriageLevel_4x4 = 1;
    aerodynamicsLevel_4x4 = 1;
    NO2Level_4x4 = 1;
    engineLevel_Minivan = 1;
    transmissionLevel_Minivan = 1;
    coolingLevel_Minivan = 1;
    armorLevel_Minivan = 1;
    weaponLevel_Minivan = 1;
    undercarriageLevel_Minivan = 1;
    aerodynamicsLevel_Minivan = 1;
    NO2Level_Minivan = 1;
    // SerializableData has no Truck fields, so a later load leaves these eight levels and
    // isTruckAvailable as they are set here.
    engineLevel_Truck = 1;
    transmissionLevel_Truck = 1;
    coolingLevel_Truck = 1;
    armorLevel_Truck = 1;
    weaponLevel_Truck = 1;
    undercarriageLevel_Truck = 1;
    aerodynamicsLevel_Truck = 1;
    NO2Level_Truck = 1;
    // "Smart" is the saved record's name for the A-Class, the one car left available above, so a
    // fresh profile's current car is one it owns.
    CurrentCarName = "Smart";
    isLevel_1_Available = true;
    isLevel_2_Available = false;
    isLevel_3_Available = false;
    isLevel_4_Available = false;
    isLevel_5_Available = false;
}

// Both strings arrive by value, so a caller may even pass PlayerInformation::PlayerName itself:
// the copy exists before clearPlayerData overwrites the static field.
void PlayerInformation::createPlayer(std::string playerName, std::string playerAvatar) {
    // Must come first: it resets the name, the avatar and the chosen flag, and would undo the
    // assignments below if it ran after them.
    clearPlayerData();
    PlayerName = std::move(playerName);
    PlayerAvatar = std::move(playerAvatar);
    PlayerMoney = 200;
    PlayerIsChoosen = true;
}

// The list is kept by hand in the header's order: 4 general fields, 5 cars with 9 fields each, the
// current car and 5 level flags make 55. A new static field stays out of the dump until it is
// added here.
void reflectPlayerInformation(zw::Reflect& r) {
    r.field("PlayerIsChoosen", PlayerInformation::PlayerIsChoosen);
    r.field("PlayerName", PlayerInformation::PlayerName);
    r.field("PlayerAvatar", PlayerInformation::PlayerAvatar);
    r.field("PlayerMoney", PlayerInformation::PlayerMoney);
    r.field("isAClassAvailable", PlayerInformation::isAClassAvailable);
    r.field("engineLevel_AClass", PlayerInformation::engineLevel_AClass);
    r.field("transmissionLevel_AClass", PlayerInformation::transmissionLevel_AClass);
    r.field("coolingLevel_AClass", PlayerInformation::coolingLevel_AClass);
    r.field("armorLevel_AClass", PlayerInformation::armorLevel_AClass);
    r.field("weaponLevel_AClass", PlayerInformation::weaponLevel_AClass);
    r.field("undercarriageLevel_AClass", PlayerInformation::undercarriageLevel_AClass);
    r.field("aerodynamicsLevel_AClass", PlayerInformation::aerodynamicsLevel_AClass);
    r.field("NO2Level_AClass", PlayerInformation::NO2Level_AClass);
    r.field("isMuscleAvailable", PlayerInformation::isMuscleAvailable);
    r.field("engineLevel_Muscle", PlayerInformation::engineLevel_Muscle);
    r.field("transmissionLevel_Muscle", PlayerInformation::transmissionLevel_Muscle);
    r.field("coolingLevel_Muscle", PlayerInformation::coolingLevel_Muscle);
    r.field("armorLevel_Muscle", PlayerInformation::armorLevel_Muscle);
    r.field("weaponLevel_Muscle", PlayerInformation::weaponLevel_Muscle);
    r.field("undercarriageLevel_Muscle", PlayerInformation::undercarriageLevel_Muscle);
    r.field("aerodynamicsLevel_Muscle", PlayerInformation::aerodynamicsLevel_Muscle);
    r.field("NO2Level_Muscle", PlayerInformation::NO2Level_Muscle);
    r.field("is4x4Available", PlayerInformation::is4x4Available);
    r.field("engineLevel_4x4", PlayerInformation::engineLevel_4x4);
    r.field("transmissionLevel_4x4", PlayerInformation::transmissionLevel_4x4);
    r.field("coolingLevel_4x4", PlayerInformation::coolingLevel_4x4);
    r.field("armorLevel_4x4", PlayerInformation::armorLevel_4x4);
    r.field("weaponLevel_4x4", PlayerInformation::weaponLevel_4x4);
    r.field("undercarriageLevel_4x4", PlayerInformation::undercarriageLevel_4x4);
    r.field("aerodynamicsLevel_4x4", PlayerInformation::aerodynamicsLevel_4x4);
    r.field("NO2Level_4x4", PlayerInformation::NO2Level_4x4);
    // The flag says Wan and the levels say Minivan, but they belong to the same car.
    r.field("isWanAvailable", PlayerInformation::isWanAvailable);
    r.field("engineLevel_Minivan", PlayerInformation::engineLevel_Minivan);
    r.field("transmissionLevel_Minivan", PlayerInformation::transmissionLevel_Minivan);
    r.field("coolingLevel_Minivan", PlayerInformation::coolingLevel_Minivan);
    r.field("armorLevel_Minivan", PlayerInformation::armorLevel_Minivan);
    r.field("weaponLevel_Minivan", PlayerInformation::weaponLevel_Minivan);
    r.field("undercarriageLevel_Minivan", PlayerInformation::undercarriageLevel_Minivan);
    r.field("aerodynamicsLevel_Minivan", PlayerInformation::aerodynamicsLevel_Minivan);
    r.field("NO2Level_Minivan", PlayerInformation::NO2Level_Minivan);
    r.field("isTruckAvailable", PlayerInformation::isTruckAvailable);
    r.field("engineLevel_Truck", PlayerInformation::engineLevel_Truck);
    r.field("transmissionLevel_Truck", PlayerInformation::transmissionLevel_Truck);
    r.field("coolingLevel_Truck", PlayerInformation::coolingLevel_Truck);
    r.field("armorLevel_Truck", PlayerInformation::armorLevel_Truck);
    r.field("weaponLevel_Truck", PlayerInformation::weaponLevel_Truck);
    r.field("undercarriageLevel_Truck", PlayerInformation::undercarriageLevel_Truck);
    r.field("aerodynamicsLevel_Truck", PlayerInformation::aerodynamicsLevel_Truck);
    r.field("NO2Level_Truck", PlayerInformation::NO2Level_Truck);
    r.field("CurrentCarName", PlayerInformation::CurrentCarName);
    r.field("isLevel_1_Available", PlayerInformation::isLevel_1_Available);
    r.field("isLevel_2_Available", PlayerInformation::isLevel_2_Available);
    r.field("isLevel_3_Available", PlayerInformation::isLevel_3_Available);
    r.field("isLevel_4_Available", PlayerInformation::isLevel_4_Available);
    r.field("isLevel_5_Available", PlayerInformation::isLevel_5_Available);
}
