// A holder that lives for the whole run: its object is kept alive across scene loads as soon
// as it is created. The eight level fields are class-wide and start at 0.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

class GlobalParameters : public zw::Component {
    ZW_COMPONENT(GlobalParameters)
public:
    static inline std::int32_t engineLevel = 0;
    static inline std::int32_t transmissionLevel = 0;
    static inline std::int32_t coolingLevel = 0;
    static inline std::int32_t armorLevel = 0;
    static inline std::int32_t weaponLevel = 0;
    static inline std::int32_t undercarriageLevel = 0;
    static inline std::int32_t aerodynamicsLevel = 0;
    static inline std::int32_t NO2Level = 0;

    void onCreate() override;
};

// The eight class-wide fields in declaration order, for the state dump.
void reflectGlobalParameters(zw::Reflect& r);
