/*
 * Turns the program's argument list into a filled RunOptions, or stops at the first problem with
 * one line of error text. Each pass of the loop takes one option name, splits off an inline value,
 * and looks the name up in three tables: flags, plain texts, and values that need checking. The
 * tables hold pointers to RunOptions fields or reader functions, so the matched row decides where
 * the value goes. A shared Reading keeps the position in the list, and both the name step and the
 * value step move it on. Rules that span several options run only after the whole list is read, so
 * the order of the arguments does not affect them.
 */
#include "engine/app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/io/Files.h"

namespace zw {

namespace {

// Succeeds only when the number fills the whole string: "12x" stops at the x and is refused, as
// are an empty string, a leading space or plus sign, and a number too large for 64 bits.
std::optional<std::int64_t> parseWhole(const std::string& s) {
    std::int64_t v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

std::optional<float> parseFloat(const std::string& s) {
    float v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    // from_chars also reads "inf" and "nan". NaN has to be stopped here, because the callers'
    // range tests use < and >, which are both false for it and would let it through.
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// ---- the options' values, one reader each -------------------------------------------------------

bool readFrames(const std::string& v, RunOptions& out, std::string& error) {
    auto n = parseWhole(v);
    // The default of -1, meaning no limit, cannot be typed: leaving the option out is the only way
    // to get it.
    if (!n || *n < 1) {
        error = "--frames: \"" + printableName(v) + "\" is not a whole number of frames, 1 or more";
        return false;
    }
    out.frames = *n;
    return true;
}

bool readSize(const std::string& v, RunOptions& out, std::string& error) {
    // Splits at the first x only, so in "800x600x2" the height part is "600x2", which parseWhole
    // refuses. With no x at all both numbers stay empty and fail the range test below.
    const std::size_t x = v.find_first_of("xX");
    std::optional<std::int64_t> w, h;
    if (x != std::string::npos) {
        w = parseWhole(v.substr(0, x));
        h = parseWhole(v.substr(x + 1));
    }
    // The UI would be unreadable below 320 × 240; past kMaxScreenSide see its comment. A
    // window is also checked against the GL driver's own limit when it opens.
    if (!w || !h || *w < 320 || *h < 240 || *w > kMaxScreenSide || *h > kMaxScreenSide) {
        error = "--size: \"" + printableName(v) + "\" is not WIDTHxHEIGHT in pixels (320x240 to " +
                std::to_string(kMaxScreenSide) + "x" + std::to_string(kMaxScreenSide) + ")";
        return false;
    }
    // The range test has already bounded both sides, so narrowing from 64 bits loses nothing.
    out.width = static_cast<int>(*w);
    out.height = static_cast<int>(*h);
    return true;
}

bool readRenderScale(const std::string& v, RunOptions& out, std::string& error) {
    auto s = parseFloat(v);
    if (!s || *s < 0.25f || *s > 1) {
        error = "--render-scale: \"" + printableName(v) + "\" is not a scale from 0.25 to 1";
        return false;
    }
    out.renderScale = *s;
    // Kept apart from the value because a given scale of 1 equals the default and could not be
    // told from no option.
    out.renderScaleGiven = true;
    return true;
}

bool readPixelRatio(const std::string& v, RunOptions& out, std::string& error) {
    auto s = parseFloat(v);
    if (!s || *s < 0.5f || *s > 8) {
        error = "--pixel-ratio: \"" + printableName(v) + "\" is not a ratio from 0.5 to 8";
        return false;
    }
    out.pixelRatio = *s;
    return true;
}

// Four whole numbers of page pixels, left,top,right,bottom, as a browser gives a screen's.
bool readSafeInsets(const std::string& v, RunOptions& out, std::string& error) {
    float got[4]{};
    std::size_t at = 0, n = 0;
    // The bound is <= so that an empty last piece is still looked at: in "1,2,3," the position
    // reaches the end with three numbers read, the empty fourth fails to parse, and n stays 3.
    for (; n < 4 && at <= v.size(); ++n) {
        // With no further comma, find returns npos and min turns it into the text's length, so the
        // last piece runs to the end and the next position becomes size + 1.
        const std::size_t comma = std::min(v.find(',', at), v.size());
        const auto whole = parseWhole(v.substr(at, comma - at));
        if (!whole || *whole < 0 || *whole > 1000) break;
        got[n] = static_cast<float>(*whole);
        at = comma + 1;
    }
    // Only a fourth piece that ends the text leaves the position at size + 1. "0,47,0,34" has 9
    // characters and ends at 10; "1,2,3,4,5" stops at 8 after four numbers and is refused, as is a
    // trailing comma.
    if (n != 4 || at != v.size() + 1) {
        error = "--safe-insets: \"" + printableName(v) + "\" is not LEFT,TOP,RIGHT,BOTTOM (whole page pixels, 0 to 1000)";
        return false;
    }
    out.safeInsets = {got[0], got[1], got[2], got[3]};
    return true;
}

bool readDt(const std::string& v, RunOptions& out, std::string& error) {
    auto s = parseFloat(v);
    // Beyond a third of a second the world caps the frame anyway.
    if (!s || *s <= 0 || *s > 1) {
        error = "--dt: \"" + printableName(v) + "\" is not a frame time in seconds (more than 0, at most 1)";
        return false;
    }
    out.dt = *s;
    // The value alone cannot show this, since a typed frame time may equal the default. The replay
    // and record checks at the end depend on it.
    out.dtGiven = true;
    return true;
}

// ---- the options, by kind -----------------------------------------------------------------------

struct FlagOption {
    const char* name;
    // Says which bool of RunOptions the flag sets, so one reader serves the whole table.
    bool RunOptions::*field;
};
constexpr FlagOption kFlags[] = {
    {"--fullscreen", &RunOptions::fullscreen},
    {"--headless", &RunOptions::headless},
    {"--help", &RunOptions::help},
    {"--touch-ui", &RunOptions::touchUi},
};

struct TextOption {
    const char* name;
    std::string RunOptions::*field;
};
// These values are stored as typed, checked only for being non-empty; no file is opened or looked
// for here.
constexpr TextOption kTexts[] = {
    {"--data-dir", &RunOptions::dataDir},
    {"--assets-dir", &RunOptions::assetsDir},
    {"--scene", &RunOptions::scene},
    {"--play", &RunOptions::playFile},
    {"--record", &RunOptions::recordFile},
    {"--replay", &RunOptions::replayFile},
    {"--dump-state", &RunOptions::dumpStateFile},
    {"--screenshot", &RunOptions::screenshotFile},
    {"--frame-stats", &RunOptions::frameStatsFile},
};

// A value read as text first, then checked and stored by its reader.
struct NumberOption {
    const char* name;
    // On a bad value a reader sets the error, returns false and leaves the options untouched.
    bool (*read)(const std::string& value, RunOptions& out, std::string& error);
};
constexpr NumberOption kNumbers[] = {
    {"--frames", readFrames},
    {"--size", readSize},
    {"--dt", readDt},
    {"--render-scale", readRenderScale},
    {"--pixel-ratio", readPixelRatio},
    {"--safe-insets", readSafeInsets},
};

// Names must match exactly, so "--frame" does not find "--frames". The result points into the
// static table, or is null when no row matches.
template <typename Option, std::size_t N>
const Option* findOption(const Option (&options)[N], const std::string& name) {
    for (const Option& o : options)
        if (name == o.name) return &o;
    return nullptr;
}

// ---- one option, as it reads --------------------------------------------------------------------

// The arguments left to read, and the option now being read: its name and any "=value".
struct Reading {
    explicit Reading(const std::vector<std::string>& all) : args(all) {}
    // A reference, not a copy: the caller's list must outlive the Reading.
    const std::vector<std::string>& args;
    std::size_t next = 0;
    std::string name;
    // No value and an empty value differ: "--scene=" holds an empty string here, so it is refused
    // and does not take the next argument instead.
    std::optional<std::string> inlineValue;
};

// Takes the next argument as an option's name, splitting off an "=value".
bool startOption(Reading& r, std::string& error) {
    // Needs at least one argument left, which the loop in parseCommandLine checks.
    r.name = r.args[r.next++];
    // The same Reading serves the whole list; without the reset, a value from an earlier
    // "--name=value" would stick to the next option.
    r.inlineValue.reset();
    if (r.name.rfind("--", 0) != 0) {
        error = "unexpected argument \"" + printableName(r.name) + "\" (options start with --; try --help)";
        return false;
    }
    // Only the first equals sign splits, so "--scene=a=b" gives the value "a=b". The value is
    // copied out before the name is cut short.
    if (auto eq = r.name.find('='); eq != std::string::npos) {
        r.inlineValue = r.name.substr(eq + 1);
        r.name.resize(eq);
    }
    return true;
}

bool readFlag(const Reading& r, bool& target, std::string& error) {
    if (r.inlineValue) {
        error = printableName(r.name) + " takes no value";
        return false;
    }
    target = true;
    return true;
}

// The "=value", or else the next argument, whatever it looks like.
bool readValue(Reading& r, std::string& target, std::string& error) {
    if (r.inlineValue) {
        target = *r.inlineValue;
    } else if (r.next < r.args.size()) {
        target = r.args[r.next++];
    } else {
        error = printableName(r.name) + " needs a value";
        return false;
    }
    // An empty text field stands for an option that was not given, and the replay and record
    // checks read it that way.
    if (target.empty()) {
        error = printableName(r.name) + " needs a non-empty value";
        return false;
    }
    return true;
}

// A repeated option overwrites the earlier value, so the last one wins.
bool readOption(Reading& r, RunOptions& out, std::string& error) {
    if (!startOption(r, error)) return false;
    if (const FlagOption* f = findOption(kFlags, r.name)) return readFlag(r, out.*(f->field), error);
    if (const TextOption* t = findOption(kTexts, r.name)) return readValue(r, out.*(t->field), error);
    if (const NumberOption* n = findOption(kNumbers, r.name)) {
        std::string v;
        return readValue(r, v, error) && n->read(v, out, error);
    }
    error = "unknown option " + printableName(r.name) + " (try --help)";
    return false;
}

// ---- the options together -----------------------------------------------------------------------

// The recording holds the input, the scene and the frame time, and is played back headless.
bool takeReplayFromRecording(RunOptions& out, std::string& error) {
    if (out.replayFile.empty()) return true;
    // Names only the first clash in this order: with both --play and --dt given, the message
    // speaks of --play. The frame time is tested through dtGiven because dt itself is never unset.
    const char* clash = !out.playFile.empty()     ? "--play"
                        : !out.recordFile.empty() ? "--record"
                        : !out.scene.empty()      ? "--scene"
                        : out.dtGiven             ? "--dt"
                        : out.fullscreen          ? "--fullscreen"
                                                  : nullptr;
    if (clash) {
        error = std::string("--replay takes its input, scene and frame time from the recording; drop ") + clash;
        return false;
    }
    out.headless = true;
    return true;
}

bool checkRecordCanBeReplayed(const RunOptions& out, std::string& error) {
    // A headless run passes without --dt, as its frame time is already fixed at the default.
    if (!out.recordFile.empty() && !out.headless && !out.dtGiven) {
        error = "--record needs a fixed frame time to be replayed: add --dt or --headless";
        return false;
    }
    return true;
}

} // namespace

bool parseCommandLine(const std::vector<std::string>& args, RunOptions& out, std::string& error) {
    // Clears whatever the caller had stored. After a failure the options read before the bad one
    // remain set, so the result is only meaningful on true.
    out = RunOptions{};
    Reading r(args);
    // Ends because startOption consumes an argument on each pass. --help does not cut it short: a
    // bad option after it still fails.
    while (r.next < args.size())
        if (!readOption(r, out, error)) return false;
    return takeReplayFromRecording(out, error) && checkRecordCanBeReplayed(out, error);
}

const char* usageText() {
    // The ranges and defaults here are written by hand; a change to a reader's limits, a table row
    // or a RunOptions default needs the same change in this text.
    return "usage: zedway [options]\n"
           "  --scene NAME        start in this scene (default: build number 0)\n"
           "  --data-dir DIR      keep saves and profiles in DIR\n"
           "  --assets-dir DIR    read scenes, templates and other assets from DIR\n"
           "  --fullscreen        open the window full screen\n"
           "  --size WxH          window size in pixels, also the screen of a headless run (default 1280x720)\n"
           "  --headless          no window and no sound, fixed frame time\n"
           "  --dt SECONDS        fixed frame time (default 1/60; desktop runs use real time without it)\n"
           "  --frames N          stop after N frames\n"
           "  --play SCRIPT.json  drive the game with an automation script (- reads steps, one JSON per line, from stdin)\n"
           "  --record FILE       write every input event with its frame to FILE (needs a fixed frame time)\n"
           "  --replay FILE       play a --record file back headless, with its scene and frame time\n"
           "  --dump-state FILE   write the active scene and the class-wide state as JSON at exit\n"
           "  --screenshot FILE   write a PNG of the last frame (needs a window)\n"
           "  --render-scale S    draw the 3D view at S (0.25 to 1) of the window's size; the HUD stays sharp\n"
           "  --frame-stats FILE  write what the frames drew on average (fragments, overdraw, triangles) as JSON at exit\n"
           "  --touch-ui          lay the UI out for a phone: controls a fingertip across, inside the safe area\n"
           "  --pixel-ratio R     pixels per page pixel of the screen (0.5 to 8, default 1), for --touch-ui\n"
           "  --safe-insets L,T,R,B  the screen's cut-outs in page pixels from each edge, for --touch-ui\n"
           "  --help              print this text\n"
           "A headless run goes on until --frames, the end of a --play script, or the game quits.\n";
}

} // namespace zw
