/*
 * Leaves the verdict to zw::isSafeBaseName and, on a refusal, logs who asked and what for, with
 * the name passed through printableName.
 */
#include "game/profile/FileNames.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

bool usableFileBaseName(std::string_view base, std::string_view who, std::string_view what) {
    if (zw::isSafeBaseName(base)) return true;
    zw::log(std::string(who) + ": refused " + std::string(what) + " name \"" + zw::printableName(base) +
            "\": it must be a plain file name inside the data folder");
    return false;
}
