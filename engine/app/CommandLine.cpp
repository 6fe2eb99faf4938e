#include "engine/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace zw {

namespace {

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
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace

bool parseCommandLine(const std::vector<std::string>& args, RunOptions& out, std::string& error) {
    out = RunOptions{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string opt = args[i];
        std::optional<std::string> inlineValue;
        if (opt.rfind("--", 0) != 0) {
            error = "unexpected argument \"" + opt + "\" (options start with --; try --help)";
            return false;
        }
        if (auto eq = opt.find('='); eq != std::string::npos) {
            inlineValue = opt.substr(eq + 1);
            opt.resize(eq);
        }
        auto flag = [&](bool& target) {
            if (inlineValue) {
                error = opt + " takes no value";
                return false;
            }
            target = true;
            return true;
        };
        auto value = [&](std::string& target) {
            if (inlineValue) {
                target = *inlineValue;
            } else if (i + 1 < args.size()) {
                target = args[++i];
            } else {
                error = opt + " needs a value";
                return false;
            }
            if (target.empty()) {
                error = opt + " needs a non-empty value";
                return false;
            }
            return true;
        };

        if (opt == "--fullscreen") {
            if (!flag(out.fullscreen)) return false;
        } else if (opt == "--headless") {
            if (!flag(out.headless)) return false;
        } else if (opt == "--help") {
            if (!flag(out.help)) return false;
        } else if (opt == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (opt == "--assets-dir") {
            if (!value(out.assetsDir)) return false;
        } else if (opt == "--scene") {
            if (!value(out.scene)) return false;
        } else if (opt == "--play") {
            if (!value(out.playFile)) return false;
        } else if (opt == "--record") {
            if (!value(out.recordFile)) return false;
        } else if (opt == "--replay") {
            if (!value(out.replayFile)) return false;
        } else if (opt == "--dump-state") {
            if (!value(out.dumpStateFile)) return false;
        } else if (opt == "--screenshot") {
            if (!value(out.screenshotFile)) return false;
        } else if (opt == "--frames") {
            std::string v;
            if (!value(v)) return false;
            auto n = parseWhole(v);
            if (!n || *n < 1) {
                error = "--frames: \"" + v + "\" is not a whole number of frames, 1 or more";
                return false;
            }
            out.frames = *n;
        } else if (opt == "--size") {
            std::string v;
            if (!value(v)) return false;
            const std::size_t x = v.find_first_of("xX");
            std::optional<std::int64_t> w, h;
            if (x != std::string::npos) {
                w = parseWhole(v.substr(0, x));
                h = parseWhole(v.substr(x + 1));
            }
            // Past 16384 no GL implementation makes the drawable, and the UI would be unreadable
            // below 320 × 240.
            if (!w || !h || *w < 320 || *h < 240 || *w > 16384 || *h > 16384) {
                error = "--size: \"" + v + "\" is not WIDTHxHEIGHT in pixels (320x240 to 16384x16384)";
                return false;
            }
            out.width = static_cast<int>(*w);
            out.height = static_cast<int>(*h);
        } else if (opt == "--render-scale") {
            std::string v;
            if (!value(v)) return false;
            auto s = parseFloat(v);
            if (!s || *s < 0.25f || *s > 1) {
                error = "--render-scale: \"" + v + "\" is not a scale from 0.25 to 1";
                return false;
            }
            out.renderScale = *s;
        } else if (opt == "--frame-stats") {
            if (!value(out.frameStatsFile)) return false;
        } else if (opt == "--dt") {
            std::string v;
            if (!value(v)) return false;
            auto s = parseFloat(v);
            // Beyond a third of a second the world caps the frame anyway.
            if (!s || *s <= 0 || *s > 1) {
                error = "--dt: \"" + v + "\" is not a frame time in seconds (more than 0, at most 1)";
                return false;
            }
            out.dt = *s;
            out.dtGiven = true;
        } else {
            error = "unknown option " + opt + " (try --help)";
            return false;
        }
    }
    if (!out.replayFile.empty()) {
        // The recording holds the input, the scene and the frame time.
        const char* clash = !out.playFile.empty() ? "--play" : !out.recordFile.empty() ? "--record"
                            : !out.scene.empty()  ? "--scene" : out.dtGiven ? "--dt" : out.fullscreen ? "--fullscreen" : nullptr;
        if (clash) {
            error = std::string("--replay takes its input, scene and frame time from the recording; drop ") + clash;
            return false;
        }
        out.headless = true;
    }
    if (!out.recordFile.empty() && !out.headless && !out.dtGiven) {
        error = "--record needs a fixed frame time to be replayed: add --dt or --headless";
        return false;
    }
    return true;
}

const char* usageText() {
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
           "  --help              print this text\n"
           "A headless run goes on until --frames, the end of a --play script, or the game quits.\n";
}

} // namespace zw
