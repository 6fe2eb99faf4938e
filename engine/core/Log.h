// The debug log: plain lines to stderr, also kept in memory so tests can read what was logged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zw {

// Writes one line (no trailing newline needed).
void log(std::string_view line);

namespace Log {
// Lines logged since the last clear().
std::vector<std::string> lines();
void clear();
// True when any captured line contains `text`.
bool contains(std::string_view text);
// Turn the stderr echo off (tests that expect noisy errors) or back on.
void setEcho(bool echo);
} // namespace Log

} // namespace zw
