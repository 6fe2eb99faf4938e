/*
 * Keeps fields in a vector searched front to back by name, so a name occurs once and keeps its
 * first position when its value changes. The typed getters share one template that looks the field
 * up and then checks the held type.
 */
#include "engine/io/Record.h"

namespace zw {

void Record::set(std::string_view name, RecordValue value) {
    for (Field& f : fields_) {
        if (f.name == name) {
            f.value = std::move(value);
            return;
        }
    }
    fields_.push_back(Field{std::string(name), std::move(value)});
}

const RecordValue* Record::find(std::string_view name) const {
    for (const Field& f : fields_)
        if (f.name == name) return &f.value;
    return nullptr;
}

template <class T>
bool Record::getAs(std::string_view name, T& out) const {
    const RecordValue* v = find(name);
    if (!v) return false;
    // Matches the held type exactly, with no conversion: an int32 field asked for as float gives
    // false.
    const T* p = std::get_if<T>(v);
    if (!p) return false;
    out = *p;
    return true;
}

bool Record::get(std::string_view name, bool& out) const { return getAs(name, out); }
bool Record::get(std::string_view name, std::int32_t& out) const { return getAs(name, out); }
bool Record::get(std::string_view name, float& out) const { return getAs(name, out); }
bool Record::get(std::string_view name, std::string& out) const { return getAs(name, out); }

} // namespace zw
