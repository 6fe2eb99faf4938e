#include "engine/io/App.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace zw::App {

namespace {

std::mutex gMutex;
std::string gDataDir;      // empty until first asked for or set
std::string gOverride;     // from setDataDir
LinkOpener gOpener;        // empty: the SDL default
std::atomic<bool> gQuit{false};

void stripTrailingSlashes(std::string& path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
}

// Quiet: whether saving works is told once, in the player's terms, by whoever starts the game
// (dataDirProblem), and again by each save that fails.
void ensureFolder(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
}

std::string defaultDataDir() {
#ifdef __EMSCRIPTEN__
    return "/data"; // the page keeps this folder in its own storage (web/zedway-page.js)
#endif
    std::string path;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] != '/') {
        // SDL would join an empty or relative XDG_DATA_HOME into "/zedway" or a path relative to
        // wherever we were started; the XDG rules say to ignore such a value instead.
        const char* home = std::getenv("HOME");
        if (home && home[0] == '/') path = std::string(home) + "/.local/share/zedway";
    } else if (char* prefs = SDL_GetPrefPath("", "zedway")) {
        path = prefs;
        SDL_free(prefs);
    } else {
        log(std::string("App: no per-user prefs folder (") + SDL_GetError() + ")");
    }
    if (path.empty()) {
        path = "zedway-data";
        log("App: keeping data in ./zedway-data");
    }
    stripTrailingSlashes(path);
    return path;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool sdlOpen(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    log(std::string("App: the desktop could not open the link (") + SDL_GetError() + ")");
    return false;
}

} // namespace

const std::string& dataDir() {
    std::lock_guard lock(gMutex);
    if (gDataDir.empty()) {
        gDataDir = gOverride.empty() ? defaultDataDir() : gOverride;
        ensureFolder(gDataDir);
    }
    return gDataDir;
}

void setDataDir(const std::string& dir) {
    std::lock_guard lock(gMutex);
    gOverride = dir;
    stripTrailingSlashes(gOverride);
    gDataDir.clear();
    if (!gOverride.empty()) {
        gDataDir = gOverride;
        ensureFolder(gDataDir);
    }
}

std::string dataDirProblem() {
    const std::string dir = dataDir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot create " + printablePath(dir) + " (" + ec.message() + ")";
    const std::string probe = dir + "/.zedway-write-test";
    std::FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f) {
        const int e = errno;
        return "cannot write in " + printablePath(dir) + " (" + std::error_code(e, std::generic_category()).message() + ")";
    }
    const bool written = std::fputc('x', f) != EOF;
    const bool closed = std::fclose(f) == 0;
    std::remove(probe.c_str());
    if (!written || !closed) return "cannot write in " + printablePath(dir);
    return {};
}

namespace {
std::mutex gNoticeMutex;
Notice gNotice;
} // namespace

void notify(const std::string& text) {
    log(text);
    std::lock_guard lock(gNoticeMutex);
    gNotice.text = text;
    ++gNotice.serial;
}

Notice lastNotice() {
    std::lock_guard lock(gNoticeMutex);
    return gNotice;
}

void quit() {
#ifdef __EMSCRIPTEN__
    // A web page is left by closing its tab: a game that stopped itself would sit frozen there.
#else
    gQuit = true;
#endif
}

namespace {
void onTerminationSignal(int) { gQuit = true; } // a lock-free atomic store: signal-safe
} // namespace

void quitOnTerminationSignals() {
    static_assert(std::atomic<bool>::is_always_lock_free);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, onTerminationSignal);
}
bool quitRequested() { return gQuit; }
void clearQuit() { gQuit = false; }

bool isOpenableLink(std::string_view url) {
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    std::string_view rest;
    if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else
        return false;
    // A link needs somewhere to go: "http://" alone or "http:///x" has no host.
    std::size_t hostEnd = rest.find_first_of("/?#");
    return (hostEnd == std::string_view::npos ? rest.size() : hostEnd) > 0;
}

bool openLink(const std::string& url) {
    if (!isOpenableLink(url)) {
        log("App: refused to open link \"" + printableName(url) + "\" (only http and https links are opened)");
        return false;
    }
    LinkOpener opener;
    {
        std::lock_guard lock(gMutex);
        opener = gOpener;
    }
    bool ok = opener ? opener(url) : sdlOpen(url);
    if (!ok) log("App: could not open link \"" + printableName(url) + "\"");
    return ok;
}

void setLinkOpener(LinkOpener opener) {
    std::lock_guard lock(gMutex);
    gOpener = std::move(opener);
}

namespace {
std::atomic<int> gFullscreen{-1}; // -1: never asked
} // namespace

void setFullscreen(bool on) { gFullscreen = on ? 1 : 0; }

bool fullscreenWanted(bool current) {
    const int v = gFullscreen;
    return v < 0 ? current : v == 1;
}

namespace {
std::atomic<float> gRenderScale{0};
} // namespace

void setRenderScale(float scale) { gRenderScale = std::isfinite(scale) && scale > 0 ? std::min(scale, 1.0f) : 0.0f; }

float renderScaleWanted() { return gRenderScale; }

} // namespace zw::App
