// Base names of the progress and profile files come from scenes and from the player's typing;
// they may only ever name a file directly inside the data folder.
#pragma once

#include <string_view>

// True when `base` plus a fixed extension names a file directly inside the data folder ("" is
// fine: it gives ".dat" or ".vqd"). Otherwise logs one line, "<who>: refused ... name "<base>"
// ...", with control characters shown as \xNN so the line stays one line, and returns false.
bool usableFileBaseName(std::string_view base, std::string_view who, std::string_view what);
