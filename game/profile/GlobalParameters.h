// A holder that lives for the whole run: its object is kept alive across scene loads as soon
// as it is created. The eight level fields are class-wide and start at 0.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

// The eight level fields, written once: the declarations and the state dump are made from it.
#define ZW_GLOBAL_PARAMETERS_FIELDS(X)                                                                       \
    X(engineLevel)                                                                                           \
    X(transmissionLevel)                                                                                     \
    X(coolingLevel)                                                                                          \
    X(armorLevel)                                                                                            \
    X(weaponLevel)                                                                                           \
    X(undercarriageLevel)                                                                                    \
    X(aerodynamicsLevel)                                                                                     \
    X(NO2Level)

class GlobalParameters : public zw::Component {
    ZW_COMPONENT(GlobalParameters)
public:
#define ZW_DECLARE_LEVEL(name) static inline std::int32_t name = 0;
    ZW_GLOBAL_PARAMETERS_FIELDS(ZW_DECLARE_LEVEL)
#undef ZW_DECLARE_LEVEL

    void onCreate() override;
};

// The eight class-wide fields in declaration order, for the state dump.
void reflectGlobalParameters(zw::Reflect& r);
