// The named profile chosen or created in the start menu, class-wide. Only its name, avatar and
// chosen flag affect the game; the money, car and level fields are stored in the profile file
// and restored, and never reach PlayerInfo. An instance of the component does nothing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

class PlayerInformation : public zw::Component {
    ZW_COMPONENT(PlayerInformation)
public:
    static inline bool PlayerIsChoosen = false;
    static inline std::string PlayerName = "Unknown Vagabund";
    static inline std::string PlayerAvatar = "None"; // "male", "female", or anything else
    static inline std::int32_t PlayerMoney = 99999999;

    // Each car's levels in the order engine, transmission, cooling, armor, weapon,
    // undercarriage, aerodynamics, NO2 (not PlayerInfo's order).
    static inline bool isAClassAvailable = true;
    static inline std::int32_t engineLevel_AClass = 0;
    static inline std::int32_t transmissionLevel_AClass = 0;
    static inline std::int32_t coolingLevel_AClass = 0;
    static inline std::int32_t armorLevel_AClass = 0;
    static inline std::int32_t weaponLevel_AClass = 0;
    static inline std::int32_t undercarriageLevel_AClass = 0;
    static inline std::int32_t aerodynamicsLevel_AClass = 0;
    static inline std::int32_t NO2Level_AClass = 0;

    static inline bool isMuscleAvailable = true;
    static inline std::int32_t engineLevel_Muscle = 0;
    static inline std::int32_t transmissionLevel_Muscle = 0;
    static inline std::int32_t coolingLevel_Muscle = 0;
    static inline std::int32_t armorLevel_Muscle = 0;
    static inline std::int32_t weaponLevel_Muscle = 0;
    static inline std::int32_t undercarriageLevel_Muscle = 0;
    static inline std::int32_t aerodynamicsLevel_Muscle = 0;
    static inline std::int32_t NO2Level_Muscle = 0;

    static inline bool is4x4Available = true;
    static inline std::int32_t engineLevel_4x4 = 0;
    static inline std::int32_t transmissionLevel_4x4 = 0;
    static inline std::int32_t coolingLevel_4x4 = 0;
    static inline std::int32_t armorLevel_4x4 = 0;
    static inline std::int32_t weaponLevel_4x4 = 0;
    static inline std::int32_t undercarriageLevel_4x4 = 0;
    static inline std::int32_t aerodynamicsLevel_4x4 = 0;
    static inline std::int32_t NO2Level_4x4 = 0;

    static inline bool isWanAvailable = true;
    static inline std::int32_t engineLevel_Minivan = 0;
    static inline std::int32_t transmissionLevel_Minivan = 0;
    static inline std::int32_t coolingLevel_Minivan = 0;
    static inline std::int32_t armorLevel_Minivan = 0;
    static inline std::int32_t weaponLevel_Minivan = 0;
    static inline std::int32_t undercarriageLevel_Minivan = 0;
    static inline std::int32_t aerodynamicsLevel_Minivan = 0;
    static inline std::int32_t NO2Level_Minivan = 0;

    static inline bool isTruckAvailable = false;
    static inline std::int32_t engineLevel_Truck = 0;
    static inline std::int32_t transmissionLevel_Truck = 0;
    static inline std::int32_t coolingLevel_Truck = 0;
    static inline std::int32_t armorLevel_Truck = 0;
    static inline std::int32_t weaponLevel_Truck = 0;
    static inline std::int32_t undercarriageLevel_Truck = 0;
    static inline std::int32_t aerodynamicsLevel_Truck = 0;
    static inline std::int32_t NO2Level_Truck = 0;

    static inline std::string CurrentCarName = "4X4";
    static inline bool isLevel_1_Available = true;
    static inline bool isLevel_2_Available = true;
    static inline bool isLevel_3_Available = true;
    static inline bool isLevel_4_Available = true;
    static inline bool isLevel_5_Available = true;

    // Loads that profile's file into the fields above, if it can be found; otherwise (the
    // "File is not found in" line is logged) nothing changes. False when the file exists but
    // cannot be read (logged; nothing changes): the caller's action ends there.
    static bool loadPlayerData(std::string playerName);
    // Writes the profile to its file, named after PlayerName; false when it could not (the
    // player is told), and the caller's action ends there.
    static bool savePlayerData();
    // A blank profile: 200 money, the A-Class only, every upgrade at level 1, "Smart", level 1.
    static void clearPlayerData();
    // Starts a new profile, chosen at once. Writes no file: the start menu saves afterwards.
    static void createPlayer(std::string playerName, std::string playerAvatar);
};

// The 55 class-wide fields in declaration order, for the state dump.
void reflectPlayerInformation(zw::Reflect& r);
