/*
 * Copies a profile between the class-wide PlayerInformation fields and a record, in both
 * directions, and exposes the record to reflection. All three expand one field list, so they
 * cannot drift apart in names or order.
 */
#include "game/profile/SerializableData.h"

SerializableData::SerializableData() {
// The names can differ: isSmartAvailable is filled from isAClassAvailable.
#define ZW_FROM_PROFILE(type, name, source) name = PlayerInformation::source;
    ZW_SERIALIZABLE_DATA_FIELDS(ZW_FROM_PROFILE)
#undef ZW_FROM_PROFILE
}

void SerializableData::fillPlayerInformation() const {
#define ZW_TO_PROFILE(type, name, source) PlayerInformation::source = name;
    ZW_SERIALIZABLE_DATA_FIELDS(ZW_TO_PROFILE)
#undef ZW_TO_PROFILE
}

void SerializableData::reflect(zw::Reflect& r) {
#define ZW_REFLECT(type, name, source) r.field(#name, name);
    ZW_SERIALIZABLE_DATA_FIELDS(ZW_REFLECT)
#undef ZW_REFLECT
}
