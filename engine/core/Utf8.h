// UTF-8 checks for text that comes from outside the program: file names in the data folder,
// strings in save files. The JSON writers and the font take valid UTF-8 only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zw {

// Bytes of the well-formed UTF-8 sequence starting at `s[i]` (1 to 4), or 0 when none starts
// there: a stray continuation byte, a sequence cut short, an overlong form, a surrogate, or a
// code point past U+10FFFF.
std::size_t utf8SequenceAt(std::string_view s, std::size_t i);

bool isValidUtf8(std::string_view s);

// `s` with every byte that starts no well-formed sequence replaced by U+FFFD; valid text comes
// back unchanged.
std::string validUtf8(std::string_view s);

} // namespace zw
