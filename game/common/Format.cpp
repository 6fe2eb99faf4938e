#include "game/common/Format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/math/Mathf.h"

std::int32_t roundedInt(float value) {
    if (std::isnan(value)) return 0;
    const float r = zw::roundHalfEven(value);
    // 2^31 is exactly representable as a float; anything at or beyond it saturates.
    if (r >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (r <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

std::string floatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0"; // also -0: a price or a count never reads "-0"

    char buf[64];
    const float mag = std::fabs(value);
    const bool plain = mag >= 1e-5f && mag < 1e15f;
    // Without a precision, to_chars gives the shortest text that round-trips.
    const auto res = plain ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                           : std::to_chars(buf, buf + sizeof buf, value);
    if (res.ec != std::errc{}) return "NaN"; // cannot happen with this buffer size
    return std::string(buf, res.ptr);
}
