#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace zw {

namespace {
std::mutex gMutex; // background loads may log from their worker thread
std::vector<std::string> gLines;
bool gEcho = true;
constexpr std::size_t kMaxLines = 10000; // keep a long headless run from growing without bound
} // namespace

void log(std::string_view line) {
    std::lock_guard lock(gMutex);
    if (gEcho) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (gLines.size() >= kMaxLines) gLines.erase(gLines.begin(), gLines.begin() + kMaxLines / 2);
    gLines.emplace_back(line);
}

namespace Log {
std::vector<std::string> lines() {
    std::lock_guard lock(gMutex);
    return gLines;
}
void clear() {
    std::lock_guard lock(gMutex);
    gLines.clear();
}
bool contains(std::string_view text) {
    std::lock_guard lock(gMutex);
    for (const auto& line : gLines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}
void setEcho(bool echo) {
    std::lock_guard lock(gMutex);
    gEcho = echo;
}
} // namespace Log

} // namespace zw
