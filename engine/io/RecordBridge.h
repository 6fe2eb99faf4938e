// Between reflected objects and records: an object that lists its fields in
// `void reflect(zw::Reflect&)` can be saved as a Record and filled back from one.
//
// Only bool, int32, float, string and enum (as int32) fields can live in a record. Listing any
// other kind in a record-backed class is a programming error: writing logs it and skips the
// field, reading fails on it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/io/Record.h"

namespace zw {

// Untyped forms: `reflectFields` walks the object's fields into the visitor it is given.
Record reflectToRecord(const std::string& className, const std::function<void(Reflect&)>& reflectFields);
bool reflectFromRecord(const Record& record, const std::function<void(Reflect&)>& reflectFields,
                       std::string* error);

// A record of class `className` holding every reflected field of `obj`, in reflect order.
template <class T>
    requires detail::HasReflect<T>
Record toRecord(const std::string& className, T& obj) {
    return reflectToRecord(className, [&obj](Reflect& r) { obj.reflect(r); });
}

// Fills every reflected field of `obj` from the record field of the same name and kind. Fields
// the record has but the object does not list are ignored. A missing field or a kind mismatch
// gives false and a message naming the field; `obj` may then be partly filled, so callers keep
// a fallback. The class name is not checked here: compare `record.className()` first.
template <class T>
    requires detail::HasReflect<T>
bool fromRecord(const Record& record, T& obj, std::string* error) {
    return reflectFromRecord(record, [&obj](Reflect& r) { obj.reflect(r); }, error);
}

} // namespace zw
