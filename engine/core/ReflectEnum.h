// The names of an enumeration's values, as written in its declaration, so scene files can say
// "shape": "Box" instead of a number. Read from the compiler's own spelling of each value: an
// enum gets its names without a table to keep in step with it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace zw {

struct EnumName {
    std::string_view name;
    std::int32_t value;
};

// Every named value of one enumeration, in value order.
struct EnumNames {
    const EnumName* begin_ = nullptr;
    std::size_t count = 0;

    const EnumName* begin() const { return begin_; }
    const EnumName* end() const { return begin_ + count; }
    bool empty() const { return count == 0; }
    const EnumName* find(std::string_view name) const {
        for (const EnumName& n : *this)
            if (n.name == name) return &n;
        return nullptr;
    }
    // The name of a value, or "" for a value the enumeration does not name.
    std::string_view nameOf(std::int32_t value) const {
        for (const EnumName& n : *this)
            if (n.value == value) return n.name;
        return {};
    }
    // "Box, Sphere, Capsule, Mesh", for messages.
    std::string list() const {
        std::string out;
        for (const EnumName& n : *this) {
            if (!out.empty()) out += ", ";
            out += n.name;
        }
        return out;
    }
};

namespace detail {

// Values 0 … kEnumScan-1 are looked for; the game's enumerations count from 0 and stay small.
inline constexpr int kEnumScan = 64;

// The value's name, or "" when the enumeration has no value V. The compiler writes a named value
// as "zw::ColliderShape::Box" and any other as "(zw::ColliderShape)5".
template <auto V>
constexpr std::string_view enumValueName() {
    constexpr std::string_view f = __PRETTY_FUNCTION__; // "... [with auto V = zw::X::Box; ...]" or "[V = zw::X::Box]"
    constexpr std::size_t start = f.find("V = ") + 4;
    constexpr std::string_view v = f.substr(start, f.find_first_of(";]", start) - start);
    const std::size_t colon = v.rfind(':');
    const std::string_view last = colon == std::string_view::npos ? v : v.substr(colon + 1);
    if (last.empty() || last[0] == '-' || (last[0] >= '0' && last[0] <= '9') || last.find(')') != std::string_view::npos)
        return {};
    return last;
}

template <class E>
struct EnumScan {
    template <int... I>
    static constexpr std::array<std::string_view, sizeof...(I)> spell(std::integer_sequence<int, I...>) {
        return {enumValueName<static_cast<E>(I)>()...};
    }
    static constexpr std::array<std::string_view, kEnumScan> all = spell(std::make_integer_sequence<int, kEnumScan>{});
    static constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (std::string_view s : all) n += s.empty() ? 0 : 1;
        return n;
    }();
    static constexpr std::array<EnumName, count> names = [] {
        std::array<EnumName, count> out{};
        std::size_t k = 0;
        for (int i = 0; i < kEnumScan; ++i)
            if (!all[static_cast<std::size_t>(i)].empty()) out[k++] = EnumName{all[static_cast<std::size_t>(i)], i};
        return out;
    }();
};

} // namespace detail

template <class E>
const EnumNames& enumNames() {
    static const EnumNames names{detail::EnumScan<E>::names.data(), detail::EnumScan<E>::count};
    return names;
}

} // namespace zw
