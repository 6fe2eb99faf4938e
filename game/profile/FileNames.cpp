#include "game/profile/FileNames.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace {
std::string printable(std::string_view s) {
    std::string out;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

bool usableFileBaseName(std::string_view base, std::string_view who, std::string_view what) {
    if (zw::isSafeBaseName(base)) return true;
    zw::log(std::string(who) + ": refused " + std::string(what) + " name \"" + printable(base) +
            "\": it must be a plain file name inside the data folder");
    return false;
}
