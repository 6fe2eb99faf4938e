/*
 * Turns a run's input events into JSON lines and back, so that the events can be handed out again
 * poll by poll. RecordingBackend polls the backend it wraps, passes the events on and writes each
 * with the number of polls before it; finish() closes the file with the frame count. loadRecording
 * reads those lines strictly, checking header, events and closing line in that order, and fills
 * its result only when the whole text is good. ReplayBackend then walks the loaded events with one
 * cursor and its own poll counter. Both counters start at 0 and move once per poll, so replay
 * lines up only if polling happens once a frame, as it did while recording.
 */
#include "engine/app/InputRecording.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app/CommandLine.h"
#include "engine/core/Utf8.h"
#include "engine/io/Files.h"
#include "engine/scene/JsonText.h"

namespace zw {

using nlohmann::json;

namespace {

// headerProblem's messages spell out this name and the version number as plain text, so a change
// to either constant has to be made there too.
constexpr const char* kFormat = "zedway-input";
constexpr int kVersion = 1;
// An hour of play at 60 frames a second with a few events in each is about 50 MB.
constexpr std::size_t kMaxRecordingBytes = 256u * 1024 * 1024;

using Kind = InputEvent::Kind;

// The enumeration values with a name, in order: eventKindName is a switch over every kind, so
// this list cannot miss one.
template <class E, const char* (*Name)(E)>
bool valueNamed(const std::string& name, E& out) {
    // The counter is wider than one byte on purpose: an 8-bit one would wrap from 255 to 0 and the
    // loop would never end. Values whose Name is null are gaps and are passed over.
    for (unsigned i = 0; i <= 0xFF; ++i) {
        const char* n = Name(static_cast<E>(i));
        if (n && name == n) {
            out = static_cast<E>(i);
            return true;
        }
    }
    // `out` is untouched when no value has the name.
    return false;
}

// Only what differs from a default event is written, so a key press is one short line.
json toJson(std::int64_t frame, const InputEvent& e) {
    const char* kind = eventKindName(e.kind);
    json j = {{"frame", frame}, {"kind", kind ? kind : "?"}};
    // Each test from here on compares with the value a default InputEvent is expected to hold.
    // readEvent leaves an absent key at that default, so changing a default changes what existing
    // recordings mean.
    if (e.key != Key::Unknown) j["key"] = std::string(keyName(e.key));
    // Mouse buttons are written as numbers, unlike keys and controller buttons, and readEvent
    // reads them back as numbers.
    if (e.button != MouseButton::Left) j["button"] = static_cast<int>(e.button);
    if (e.fromTouch) j["fromTouch"] = true;
    if (e.repeat) j["repeat"] = true;
    if (e.finger != 0) j["finger"] = e.finger;
    if (e.position.x != 0 || e.position.y != 0) j["position"] = {e.position.x, e.position.y};
    if (e.wheel != 0) j["wheel"] = e.wheel;
    if (!e.text.empty()) j["text"] = validUtf8(e.text); // the writer takes UTF-8 only
    if (e.pad != 0) j["pad"] = e.pad;
    if (e.padButton != PadButton::A) {
        const char* b = padButtonName(e.padButton);
        j["padButton"] = b ? b : "?";
    }
    if (e.padAxis != PadAxis::LeftX) {
        const char* a = padAxisName(e.padAxis);
        j["padAxis"] = a ? a : "?";
    }
    if (e.axisValue != 0) j["axisValue"] = e.axisValue;
    return j;
}

// The range is checked as a double first, because converting a double beyond float's range is
// undefined. 1e39, for example, is a valid JSON number but exceeds the largest float, about
// 3.4e38, and is refused with `out` unchanged.
bool readFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// When only the second number is bad, out.x has already been changed, so callers must drop the
// result on false.
bool readVec2(const json& j, Vec2& out) {
    return j.is_array() && j.size() == 2 && readFloat(j[0], out.x) && readFloat(j[1], out.y);
}

// One event line; "" or what is wrong with it.
std::string readEvent(const json& j, InputRecording::Timed& out) {
    // Fields are set in whatever order the keys are visited, so no branch may depend on another
    // key having been read. Any error leaves `out` partly filled, and loadRecording then discards
    // it.
    InputEvent& e = out.event;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const json& v = *it;
        if (k == "frame") {
            if (!v.is_number_integer() || v.get<std::int64_t>() < 0) return "\"frame\" must be a whole number, 0 or more";
            out.frame = v.get<std::int64_t>();
        } else if (k == "kind") {
            if (!v.is_string() || !valueNamed<Kind, eventKindName>(v.get_ref<const std::string&>(), e.kind))
                return "\"kind\" is not a kind of input event";
        } else if (k == "key") {
            // Unknown doubles as the lookup's failure value, so it can't be given as a key. toJson
            // leaves the field out for it instead.
            if (!v.is_string() || (e.key = keyFromName(v.get_ref<const std::string&>())) == Key::Unknown)
                return "\"key\" is not a key name";
        } else if (k == "button") {
            // The range is tested on the 64-bit value before it is narrowed to int; otherwise a
            // huge number could wrap into the valid range.
            if (!v.is_number_integer() || v.get<std::int64_t>() < 0 ||
                v.get<std::int64_t>() >= static_cast<std::int64_t>(kMouseButtonCount))
                return "\"button\" must be 0, 1 or 2";
            e.button = static_cast<MouseButton>(v.get<int>());
        } else if (k == "fromTouch" || k == "repeat") {
            if (!v.is_boolean()) return "\"" + k + "\" must be true or false";
            (k == "fromTouch" ? e.fromTouch : e.repeat) = v.get<bool>();
        } else if (k == "finger") {
            if (!v.is_number_integer()) return "\"finger\" must be a whole number";
            e.finger = v.get<std::int64_t>();
        } else if (k == "position") {
            if (!readVec2(v, e.position)) return "\"position\" must be [x, y]";
        } else if (k == "wheel") {
            if (!readFloat(v, e.wheel)) return "\"wheel\" must be a number";
        } else if (k == "pad") {
            if (!v.is_number_integer()) return "\"pad\" must be a whole number";
            e.pad = v.get<std::int64_t>();
        } else if (k == "padButton") {
            if (!v.is_string() || !valueNamed<PadButton, padButtonName>(v.get_ref<const std::string&>(), e.padButton))
                return "\"padButton\" is not a controller button";
        } else if (k == "padAxis") {
            if (!v.is_string() || !valueNamed<PadAxis, padAxisName>(v.get_ref<const std::string&>(), e.padAxis))
                return "\"padAxis\" is not a controller axis";
        } else if (k == "axisValue") {
            if (!readFloat(v, e.axisValue)) return "\"axisValue\" must be a number";
        } else if (k == "text") {
            if (!v.is_string()) return "\"text\" must be a string";
            e.text = v.get<std::string>();
        } else {
            return "unknown key \"" + printableName(k, 40) + "\"";
        }
    }
    // Checked after the loop, so a misspelt "kind" is reported as an unknown key, which tells the
    // user more than a missing one would.
    if (!j.contains("frame") || !j.contains("kind")) return "an event needs \"frame\" and \"kind\"";
    return "";
}

// Why the first line is not a recording's header, or "". Each field's type is checked before
// it is read: a library read of a null or a number as a string would throw.
std::string headerProblem(const json& j, bool object) {
    const std::string expected = "not an input recording (expected \"format\": \"zedway-input\", \"version\": 1)";
    // `object` is false for a line that did not parse as well as for an array or a bare value, so
    // all of these get the same message.
    if (!object) return expected;
    const auto format = j.find("format");
    if (format == j.end()) return expected;
    if (!format->is_string()) return "\"format\" must be the string \"zedway-input\", found " + describeJson(*format);
    if (format->get_ref<const std::string&>() != kFormat) return expected;
    // The number must be stored as an integer: 1.0 parses as a floating-point value and is
    // refused, and the message shows what was found.
    const auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer())
        return "\"version\" must be the whole number 1, found " + (version == j.end() ? "nothing" : describeJson(*version));
    if (version->get<std::int64_t>() != kVersion)
        return "\"version\" " + std::to_string(version->get<std::int64_t>()) + " is not one this build reads (it reads 1)";
    return "";
}

} // namespace

// A null `inner` is replaced by a backend of its own, so inner_ can be used without checks
// everywhere else. The screen size is taken once, here; a caller that wants another must set it
// through header() before the first poll.
RecordingBackend::RecordingBackend(std::unique_ptr<InputBackend> inner, std::ofstream out)
    : inner_(inner ? std::move(inner) : std::make_unique<NullInputBackend>()), out_(std::move(out)) {
    header_.screen = inner_->screenSize();
}

// Opening truncates, so an existing recording at `path` is emptied at once, before any frame has
// run. `inner` is taken by value: on failure it is destroyed with the call, and the caller does
// not get it back.
std::unique_ptr<RecordingBackend> RecordingBackend::open(const std::string& path, std::unique_ptr<InputBackend> inner,
                                                         std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "--record: cannot write " + printablePath(path);
        return nullptr;
    }
    return std::make_unique<RecordingBackend>(std::move(inner), std::move(out));
}

// Runs at most once, from the first poll() or, for a run that never polled, from finish(). Changes
// made through header() after that no longer reach the file.
void RecordingBackend::writeHeader() {
    if (headerWritten_) return;
    headerWritten_ = true;
    out_ << json{{"format", kFormat}, {"version", kVersion}, {"scene", validUtf8(header_.scene)}, {"dt", header_.dt},
                 {"screen", {header_.screen.x, header_.screen.y}}}
                .dump()
         << '\n';
}

// `out` may already hold events from another backend polled earlier in the frame. Only those added
// by inner_ are recorded: with 2 events present and 3 added, indexes 2 to 4 are written.
void RecordingBackend::poll(std::vector<InputEvent>& out) {
    writeHeader();
    const std::size_t first = out.size();
    inner_->poll(out);
    for (std::size_t i = first; i < out.size(); ++i) out_ << toJson(frame_, out[i]).dump() << '\n';
    ++frame_;
}

// Stream writes are buffered, so the flush has to come before the test. A failed stream stays
// failed, so an error in an earlier poll() is reported here as well.
bool RecordingBackend::finish(std::int64_t frames, std::string& error) {
    writeHeader();
    out_ << json{{"frames", frames}}.dump() << '\n';
    out_.flush();
    if (!out_) {
        error = "--record: writing the recording failed";
        return false;
    }
    return true;
}

bool loadRecording(const std::string& path, InputRecording& out, std::string& error) {
    const std::string shown = printablePath(path);
    // Read whole, as the data files are: regular files only (a pipe is never waited on, a
    // device never read without end), and no larger than a recording of hours.
    std::string text;
    if (!readFile(path, text, &error, kMaxRecordingBytes)) return false;
    std::istringstream in(std::move(text));
    InputRecording rec;
    bool ended = false;
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        auto fail = [&](const std::string& what) {
            error = shown + ": line " + std::to_string(number) + ": " + what;
            return false;
        };
        if (ended) return fail("nothing may follow the \"frames\" line");
        // Parsing with exceptions turned off gives a discarded value for bad JSON, which the next
        // line folds into "not an object".
        const json j = json::parse(line, nullptr, false);
        const bool object = !j.is_discarded() && j.is_object();
        if (number == 1) {
            if (const std::string why = headerProblem(j, object); !why.empty()) return fail(why);
            const auto scene = j.find("scene");
            const auto dt = j.find("dt");
            const auto screen = j.find("screen");
            // The scene may not be empty, because after the loop an empty scene is the sign that
            // no header line was read at all.
            if (scene == j.end() || !scene->is_string() || scene->get_ref<const std::string&>().empty())
                return fail("\"scene\" must name the first scene");
            rec.header.scene = scene->get<std::string>();
            // Tested after narrowing to float, so a tiny positive double that becomes 0 is refused
            // too.
            if (dt == j.end() || !readFloat(*dt, rec.header.dt) || !(rec.header.dt > 0) || rec.header.dt > 1)
                return fail("\"dt\" must be a frame time in seconds (more than 0, at most 1)");
            if (screen == j.end() || !readVec2(*screen, rec.header.screen) || !(rec.header.screen.x > 0) ||
                !(rec.header.screen.y > 0) || rec.header.screen.x > kMaxScreenSide || rec.header.screen.y > kMaxScreenSide)
                return fail("\"screen\" must be [width, height], each at most " + std::to_string(kMaxScreenSide));
            continue;
        }
        if (!object) return fail("not a JSON object");
        // An event needs at least "frame" and "kind", so a line holding just "frames" can't be an
        // event. With any second key it goes to readEvent, which rejects "frames" as unknown.
        if (j.size() == 1 && j.contains("frames")) {
            const json& n = j["frames"];
            if (!n.is_number_integer() || n.get<std::int64_t>() < 0) return fail("\"frames\" must be a whole number, 0 or more");
            rec.frames = n.get<std::int64_t>();
            // Frames count from 0: with "frames" 10 the last event may be at frame 9, and one at
            // frame 10 is refused. Comparing the last event is enough because the list is kept in
            // frame order.
            if (!rec.events.empty() && rec.events.back().frame >= rec.frames)
                return fail("events come after the last frame");
            ended = true;
            continue;
        }
        InputRecording::Timed t{0, {}};
        if (const std::string why = readEvent(j, t); !why.empty()) return fail(why);
        // Equal frames are allowed and keep their order in the file. ReplayBackend's single cursor
        // depends on this ordering.
        if (!rec.events.empty() && t.frame < rec.events.back().frame) return fail("the frames go backwards");
        rec.events.push_back(std::move(t));
    }
    if (rec.header.scene.empty()) {
        error = shown + ": empty file, not an input recording";
        return false;
    }
    if (!ended) {
        error = shown + ": no \"frames\" line at the end: the recorded run did not finish";
        return false;
    }
    out = std::move(rec);
    return true;
}

// With events at frames 0, 3 and 3, the first poll gives one event, the next two give none and the
// fourth gives both. Once the events run out, polls add nothing.
void ReplayBackend::poll(std::vector<InputEvent>& out) {
    while (next_ < recording_.events.size() && recording_.events[next_].frame <= frame_)
        out.push_back(recording_.events[next_++].event);
    ++frame_;
}

} // namespace zw
