// Text and rounding helpers used wherever the game shows a number to the player.
#pragma once

#include <cstdint>
#include <string>

// "Rounded" in the game always means to the nearest integer, halves to the even neighbour
// (2.5 → 2, 3.5 → 4, -2.5 → -2). Values beyond the int32 range saturate; NaN gives 0.
std::int32_t roundedInt(float value);

// The default text of a float: the shortest decimal that reads back as the same float, in
// plain notation, without trailing zeros or a trailing point: 1500 → "1500", 99.9f → "99.9",
// 0.25 → "0.25", -3 → "-3". Magnitudes below 1e-5 or from 1e15 up use exponent notation
// ("1e+15"); NaN and the infinities read "NaN", "Infinity", "-Infinity".
std::string floatText(float value);
