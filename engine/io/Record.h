// Record: one saved object as data — a class name and an ordered list of named values.
// RecordFile turns it into bytes and back; RecordBridge fills it from a reflected object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zw {

// The kinds a record can hold. Enums are stored as their int32 value.
using RecordValue = std::variant<bool, std::int32_t, float, std::string>;

class Record {
public:
    struct Field {
        std::string name;
        RecordValue value;
        bool operator==(const Field&) const = default;
    };

    Record() = default;
    explicit Record(std::string className) : className_(std::move(className)) {}

    // What the record claims to be; a reader checks it before trusting the fields.
    const std::string& className() const { return className_; }

    // Replaces the value of an existing field (keeping its place), else appends a new one.
    void set(std::string_view name, RecordValue value);
    // Null when there is no field of that name.
    const RecordValue* find(std::string_view name) const;

    // False when the field is missing or holds another kind; `out` is then left alone.
    bool get(std::string_view name, bool& out) const;
    bool get(std::string_view name, std::int32_t& out) const;
    bool get(std::string_view name, float& out) const;
    bool get(std::string_view name, std::string& out) const;

    // In the order they were first set (the order they are written in).
    const std::vector<Field>& fields() const { return fields_; }

    bool operator==(const Record& other) const = default;

private:
    template <class T>
    bool getAs(std::string_view name, T& out) const;

    std::string className_;
    std::vector<Field> fields_;
};

} // namespace zw
