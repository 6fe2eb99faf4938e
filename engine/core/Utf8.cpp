/*
 * Steps through text one sequence at a time: utf8SequenceAt turns the lead byte into a length and
 * a range for the second byte, and the other two functions advance by what it returns. A length of
 * 0 marks a bad byte, at which isValidUtf8 gives up while validUtf8 substitutes and goes on.
 */
#include "engine/core/Utf8.h"

namespace zw {

std::size_t utf8SequenceAt(std::string_view s, std::size_t i) {
    if (i >= s.size()) return 0;
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF; // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;      // overlong
        else if (c == 0xED) hi = 0x9F; // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;      // overlong
        else if (c == 0xF4) hi = 0x8F; // past U+10FFFF
    } else {
        return 0; // a continuation byte, C0/C1 (overlong), or F5..FF
    }
    // i < s.size() holds here, so the subtraction cannot wrap.
    if (s.size() - i < n) return 0;
    if (b(1) < lo || b(1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((b(k) & 0xC0) != 0x80) return 0;
    return n;
}

bool isValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8SequenceAt(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string validUtf8(std::string_view s) {
    if (isValidUtf8(s)) return std::string(s);
    std::string out;
    // Each replacement turns 1 byte into 3, so the 8 spare bytes cover four of them before the
    // string must grow.
    out.reserve(s.size() + 8);
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8SequenceAt(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD
            // Only one byte is skipped, so E2 82 41 becomes two U+FFFD and the 'A' survives.
            ++i;
        } else {
            out.append(s, i, n);
            i += n;
        }
    }
    return out;
}

} // namespace zw
