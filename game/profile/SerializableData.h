// The record of one named profile, as stored in its file: the profile fields of
// PlayerInformation under the record's own names (the A-Class is "Smart", the Minivan "Wan").
// It has no Truck fields and no chosen flag.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Reflect.h"

class SerializableData {
public:
    // A record filled from PlayerInformation.
    SerializableData();

    // Copies every field into its namesake in PlayerInformation; the Truck's fields and
    // PlayerIsChoosen are left as they are.
    void fillPlayerInformation() const;

    // Every field in declaration order: the record's field order in the file.
    void reflect(zw::Reflect& r);

    std::string PlayerName;
    std::string PlayerAvatar;
    std::int32_t PlayerMoney = 0;
    bool isSmartAvailable = false;
    std::int32_t engineLevel_Smart = 0;
    std::int32_t transmissionLevel_Smart = 0;
    std::int32_t coolingLevel_Smart = 0;
    std::int32_t armorLevel_Smart = 0;
    std::int32_t weaponLevel_Smart = 0;
    std::int32_t undercarriageLevel_Smart = 0;
    std::int32_t aerodynamicsLevel_Smart = 0;
    std::int32_t NO2Level_Smart = 0;
    bool isMuscleAvailable = false;
    std::int32_t engineLevel_Muscle = 0;
    std::int32_t transmissionLevel_Muscle = 0;
    std::int32_t coolingLevel_Muscle = 0;
    std::int32_t armorLevel_Muscle = 0;
    std::int32_t weaponLevel_Muscle = 0;
    std::int32_t undercarriageLevel_Muscle = 0;
    std::int32_t aerodynamicsLevel_Muscle = 0;
    std::int32_t NO2Level_Muscle = 0;
    bool is4x4Available = false;
    std::int32_t engineLevel_4x4 = 0;
    std::int32_t transmissionLevel_4x4 = 0;
    std::int32_t coolingLevel_4x4 = 0;
    std::int32_t armorLevel_4x4 = 0;
    std::int32_t weaponLevel_4x4 = 0;
    std::int32_t undercarriageLevel_4x4 = 0;
    std::int32_t aerodynamicsLevel_4x4 = 0;
    std::int32_t NO2Level_4x4 = 0;
    bool isWanAvailable = false;
    std::int32_t engineLevel_Wan = 0;
    std::int32_t transmissionLevel_Wan = 0;
    std::int32_t coolingLevel_Wan = 0;
    std::int32_t armorLevel_Wan = 0;
    std::int32_t weaponLevel_Wan = 0;
    std::int32_t undercarriageLevel_Wan = 0;
    std::int32_t aerodynamicsLevel_Wan = 0;
    std::int32_t NO2Level_Wan = 0;
    std::string currentCar;
    bool isLevel_1_Available = false;
    bool isLevel_2_Available = false;
    bool isLevel_3_Available = false;
    bool isLevel_4_Available = false;
    bool isLevel_5_Available = false;
};
