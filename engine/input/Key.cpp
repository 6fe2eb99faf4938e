/*
 * Maps keys to their display names and back through one table indexed by the Key value, so both
 * directions agree.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace zw {

namespace {

// Must follow the order of the Key enum entry for entry; a key added in the middle there needs its
// name at the same place here.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Unknown",
    "Left", "Right", "Up", "Down",
    "Space", "Escape", "Return", "Backspace", "Tab", "Delete", "Home", "End",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values, hence the cast to unsigned char.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::string_view keyName(Key k) {
    const auto i = static_cast<std::size_t>(k);
    return i < kKeyCount ? kNames[i] : kNames[0];
}

Key keyFromName(std::string_view name) {
    // Starts past "Unknown", which falls through to the same result.
    for (std::size_t i = 1; i < kKeyCount; ++i)
        if (sameIgnoringCase(kNames[i], name)) return static_cast<Key>(i);
    return Key::Unknown;
}

} // namespace zw
