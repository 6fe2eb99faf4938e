// Key: the keyboard keys the game and the UI can ask about, named as a player reads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zw {

enum class Key : std::uint16_t {
    Unknown = 0,
    Left, Right, Up, Down,
    Space, Escape, Return, Backspace, Tab, Delete, Home, End,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// "Left", "Space", "A", "7", "F5", ...; "Unknown" for anything else.
std::string_view keyName(Key k);
// The reverse of keyName, ignoring letter case ("up", "SPACE", "a"); Key::Unknown if no key has
// that name.
Key keyFromName(std::string_view name);

enum class MouseButton : std::uint8_t { Left = 0, Right = 1, Middle = 2 };
inline constexpr std::size_t kMouseButtonCount = 3;

} // namespace zw
