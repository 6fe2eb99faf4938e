/*
 * Converts parsed JSON values to integers, floats and colours, refusing what does not fit instead
 * of rounding or clamping it. The list and colour readers go through readFloat, so one bad element
 * refuses the whole value. placeable is a separate range check on floats that have already been
 * read.
 */
#include "engine/scene/SceneValues.h"

#include <cmath>
#include <limits>

#include "engine/core/Transform.h" // kMaxPlacement

namespace zw {

using nlohmann::json;

bool readInt32(const json& j, std::int32_t& out) {
    if (!j.is_number()) return false;
    // Going through double lets 3.0 pass as 3 while 3.5 is refused, and the range is tested before
    // the cast, which would be undefined for a value outside it.
    const double d = j.get<double>();
    if (d != std::floor(d) || d < std::numeric_limits<std::int32_t>::min() || d > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(d);
    return true;
}

bool readFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool placeable(const float* v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (!(std::fabs(v[i]) <= kMaxPlacement)) return false;
    return true;
}

std::string placementRange() { return "each value within \u00b1" + std::to_string(static_cast<long>(kMaxPlacement)); }

bool readFloats(const json& j, float* out, std::size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!readFloat(j[i], out[i])) return false;
    return true;
}

bool readColor(const json& j, Color& c) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so three components give an opaque colour.
        float v[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!readFloat(j[i], v[i])) return false;
        c = Color{v[0], v[1], v[2], v[3]};
        return true;
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float v[4] = {0, 0, 0, 1};
        for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            int byte = 0;
            for (std::size_t d = i; d < i + 2; ++d) {
                const char ch = s[d];
                int x;
                if (ch >= '0' && ch <= '9') x = ch - '0';
                else if (ch >= 'a' && ch <= 'f') x = ch - 'a' + 10;
                else if (ch >= 'A' && ch <= 'F') x = ch - 'A' + 10;
                else return false;
                // Two hex digits make one channel: "80" gives 8 * 16 + 0 = 128, then 128 / 255,
                // about 0.502.
                byte = byte * 16 + x;
            }
            v[k] = byte / 255.0f;
        }
        c = Color{v[0], v[1], v[2], v[3]};
        return true;
    }
    return false;
}

} // namespace zw
