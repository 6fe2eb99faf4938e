// The named profile chosen or created in the start menu, class-wide. Only its name, avatar and
// chosen flag affect the game; the money, car and level fields are stored in the profile file
// and restored, and never reach PlayerInfo. An instance of the component does nothing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

// The eight level fields of one car in a profile, in the profile's order: engine, transmission,
// cooling, armor, weapon, undercarriage, aerodynamics, NO2 (not PlayerInfo's order). Each field
// is named KIND_CAR (engineLevel_AClass); F(kind, ...) is called once per kind, in that order.
#define ZW_PROFILE_LEVEL_KINDS(F, ...)                                                            \
    F(engineLevel, __VA_ARGS__)                                                                   \
    F(transmissionLevel, __VA_ARGS__)                                                             \
    F(coolingLevel, __VA_ARGS__)                                                                  \
    F(armorLevel, __VA_ARGS__)                                                                    \
    F(weaponLevel, __VA_ARGS__)                                                                   \
    F(undercarriageLevel, __VA_ARGS__)                                                            \
    F(aerodynamicsLevel, __VA_ARGS__)                                                             \
    F(NO2Level, __VA_ARGS__)

// A car's level field of PlayerInformation: 0 in a fresh process, 1 in a cleared profile.
#define ZW_PROFILE_LEVEL_FIELD(kind, X, car) X(std::int32_t, kind##_##car, 0, 1)

// Every PlayerInformation field in declaration order: X(type, name, initial value, value after
// clearPlayerData). The declarations, the reflection and clearPlayerData are made from it.
#define ZW_PLAYER_INFORMATION_FIELDS(X)                                                           \
    X(bool, PlayerIsChoosen, false, false)                                                        \
    X(std::string, PlayerName, "Unknown Vagabund", "Unknown Vagabund")                            \
    X(std::string, PlayerAvatar, "None", "None") /* "male", "female", or anything else */         \
    X(std::int32_t, PlayerMoney, 99999999, 200)                                                   \
    X(bool, isAClassAvailable, true, true)                                                        \
    ZW_PROFILE_LEVEL_KINDS(ZW_PROFILE_LEVEL_FIELD, X, AClass)                                     \
    X(bool, isMuscleAvailable, true, false)                                                       \
    ZW_PROFILE_LEVEL_KINDS(ZW_PROFILE_LEVEL_FIELD, X, Muscle)                                     \
    X(bool, is4x4Available, true, false)                                                          \
    ZW_PROFILE_LEVEL_KINDS(ZW_PROFILE_LEVEL_FIELD, X, 4x4)                                        \
    X(bool, isWanAvailable, true, false)                                                          \
    ZW_PROFILE_LEVEL_KINDS(ZW_PROFILE_LEVEL_FIELD, X, Minivan)                                    \
    X(bool, isTruckAvailable, false, false)                                                       \
    ZW_PROFILE_LEVEL_KINDS(ZW_PROFILE_LEVEL_FIELD, X, Truck)                                      \
    X(std::string, CurrentCarName, "4X4", "Smart")                                                \
    X(bool, isLevel_1_Available, true, true)                                                      \
    X(bool, isLevel_2_Available, true, false)                                                     \
    X(bool, isLevel_3_Available, true, false)                                                     \
    X(bool, isLevel_4_Available, true, false)                                                     \
    X(bool, isLevel_5_Available, true, false)

class PlayerInformation : public zw::Component {
    ZW_COMPONENT(PlayerInformation)
public:
#define ZW_DECLARE(type, name, initial, cleared) static inline type name = initial;
    ZW_PLAYER_INFORMATION_FIELDS(ZW_DECLARE)
#undef ZW_DECLARE

    // Loads that profile's file into the fields above, if it can be found; otherwise (the
    // "File is not found in" line is logged) nothing changes. False when the file exists but
    // cannot be read (logged; nothing changes): the caller's action ends there.
    static bool loadPlayerData(std::string playerName);
    // Writes the profile to its file, named after PlayerName; false when it could not (the
    // player is told), and the caller's action ends there.
    static bool savePlayerData();
    // A blank profile (the last column of the list): 200 money, the A-Class only, every upgrade at
    // level 1, "Smart", level 1.
    static void clearPlayerData();
    // Starts a new profile, chosen at once. Writes no file: the start menu saves afterwards.
    static void createPlayer(std::string playerName, std::string playerAvatar);
};

// The 55 class-wide fields in declaration order, for the state dump.
void reflectPlayerInformation(zw::Reflect& r);
