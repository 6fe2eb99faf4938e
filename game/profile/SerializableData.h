// The record of one named profile, as stored in its file: the profile fields of
// PlayerInformation under the record's own names (the A-Class is "Smart", the Minivan "Wan").
// It has no Truck fields and no chosen flag.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Reflect.h"
#include "game/profile/PlayerInformation.h"

// A car's level field of the record, filled from its PlayerInformation namesake: the record calls
// the A-Class "Smart" and the Minivan "Wan".
#define ZW_RECORD_LEVEL_FIELD(kind, X, recordCar, profileCar) X(std::int32_t, kind##_##recordCar, kind##_##profileCar)

// Every record field in the file's order: X(type, name, the PlayerInformation field it is filled
// from and copied back into). The declarations, the reflection and both copies are made from it.
#define ZW_SERIALIZABLE_DATA_FIELDS(X)                                                            \
    X(std::string, PlayerName, PlayerName)                                                        \
    X(std::string, PlayerAvatar, PlayerAvatar)                                                    \
    X(std::int32_t, PlayerMoney, PlayerMoney)                                                     \
    X(bool, isSmartAvailable, isAClassAvailable)                                                  \
    ZW_PROFILE_LEVEL_KINDS(ZW_RECORD_LEVEL_FIELD, X, Smart, AClass)                               \
    X(bool, isMuscleAvailable, isMuscleAvailable)                                                 \
    ZW_PROFILE_LEVEL_KINDS(ZW_RECORD_LEVEL_FIELD, X, Muscle, Muscle)                              \
    X(bool, is4x4Available, is4x4Available)                                                       \
    ZW_PROFILE_LEVEL_KINDS(ZW_RECORD_LEVEL_FIELD, X, 4x4, 4x4)                                    \
    X(bool, isWanAvailable, isWanAvailable)                                                       \
    ZW_PROFILE_LEVEL_KINDS(ZW_RECORD_LEVEL_FIELD, X, Wan, Minivan)                                \
    X(std::string, currentCar, CurrentCarName)                                                    \
    X(bool, isLevel_1_Available, isLevel_1_Available)                                             \
    X(bool, isLevel_2_Available, isLevel_2_Available)                                             \
    X(bool, isLevel_3_Available, isLevel_3_Available)                                             \
    X(bool, isLevel_4_Available, isLevel_4_Available)                                             \
    X(bool, isLevel_5_Available, isLevel_5_Available)

class SerializableData {
public:
    // A record filled from PlayerInformation.
    SerializableData();

    // Copies every field into its namesake in PlayerInformation; the Truck's fields and
    // PlayerIsChoosen are left as they are.
    void fillPlayerInformation() const;

    // Every field in declaration order: the record's field order in the file.
    void reflect(zw::Reflect& r);

#define ZW_DECLARE(type, name, source) type name{};
    ZW_SERIALIZABLE_DATA_FIELDS(ZW_DECLARE)
#undef ZW_DECLARE
};
