/*
 * Turns JSON text into ScriptStep values, either as one whole document or line by line from a
 * stream, and turns a step back into short text for messages. Both routes parse the text first,
 * then give the resulting JSON to a StepParser made for that one step, which finds the action
 * among the object's keys, refuses keys that do not belong to it and fills in the fields that
 * action uses. Errors travel as a false or Bad result with a message that grows on the way out:
 * the parser puts the step or line in front, then loadScript adds the file's path or StepStream
 * its name. After a failure the output may hold part of the result, so it is meaningful only on
 * success.
 */
#include "engine/app/AutomationScript.h"

#include <cmath>
#include <iterator>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/io/Files.h"
#include "engine/scene/JsonText.h"

namespace zw {

namespace {

using json = nlohmann::json;

struct ActionName {
    const char* name;
    ScriptStep::Action action;
};
// Serves both directions: parse() looks up keys here and describe() looks up names. An action
// without a row could not be written in a script and would be described as "?". The order also
// decides which name comes first in the "has both" message: a step with "tap" and "hold" is
// reported as having both "hold" and "tap".
constexpr ActionName kActions[] = {
    {"hold", ScriptStep::Action::Hold},       {"release", ScriptStep::Action::Release},
    {"wait", ScriptStep::Action::Wait},       {"click", ScriptStep::Action::Click},
    {"press", ScriptStep::Action::Press},     {"tap", ScriptStep::Action::Tap},
    {"waitScene", ScriptStep::Action::WaitScene}, {"screenshot", ScriptStep::Action::Screenshot},
    {"end", ScriptStep::Action::End},         {"pad", ScriptStep::Action::Pad},
    {"type", ScriptStep::Action::Type},       {"query", ScriptStep::Action::Query},
};

const char* actionName(ScriptStep::Action a) {
    for (const ActionName& n : kActions)
        if (n.action == a) return n.name;
    return "?";
}

// Which modifiers each action takes besides its own key.
bool allows(ScriptStep::Action a, const std::string& modifier) {
    using A = ScriptStep::Action;
    // A wait is absent because its frame count is the value of "wait" itself, so {"wait": 10,
    // "frames": 5} is refused.
    if (modifier == "frames") return a == A::Hold || a == A::Release || a == A::Press || a == A::Tap || a == A::Pad;
    if (modifier == "within") return a == A::Click || a == A::Press || a == A::WaitScene;
    return false;
}

// Takes 10 and 10.0 alike, but not 10.5, a string or a boolean. `out` is written before the
// comparison with `min`, so it may have changed even when the result is false. An unsigned value
// too large for int64 turns negative in the conversion and then fails that comparison, since the
// callers pass a `min` of 0 or 1.
bool wholeNumber(const json& v, std::int64_t min, std::int64_t& out) {
    if (v.is_number_integer()) {
        out = v.get<std::int64_t>();
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        // The limit keeps the cast below defined, as a double outside the int64 range has no valid
        // conversion. It also lies under 2^53, up to which a double holds whole numbers exactly.
        // Infinity equals its own floor and is stopped by the limit, while NaN fails the first
        // test.
        if (d != std::floor(d) || std::fabs(d) > 1e15) return false;
        out = static_cast<std::int64_t>(d);
    } else {
        return false;
    }
    return out >= min;
}

// Checks and converts a single step. It keeps a reference to the caller's error string, so the
// message outlives the parser, which both callers create as a temporary.
class StepParser {
public:
    // `where` names the step in errors: "step 3", or "line 3" of a stream.
    StepParser(std::string where, std::string& error) : where_(std::move(where)), error_(error) {}

    // Expects `s` to be freshly default-constructed: keys and pad controls are appended to what is
    // there, and an optional count left out of the JSON stays at its -1.
    bool parse(const json& j, ScriptStep& s) {
        if (j.is_string() && j.get<std::string>() == "end") {
            s.action = ScriptStep::Action::End;
            return true;
        }
        if (!j.is_object()) return fail("a step must be an object such as {\"wait\": 10}");
        const ActionName* found = nullptr;
        // The search goes on after the first match, since that is how a second action in the same
        // object is noticed.
        for (const ActionName& a : kActions) {
            if (!j.contains(a.name)) continue;
            if (found) return fail(std::string("has both \"") + found->name + "\" and \"" + a.name + "\"; one action per step");
            found = &a;
        }
        if (!found)
            return fail("names no action (hold, release, wait, click, press, tap, pad, type, waitScene, screenshot, query, end)");
        s.action = found->action;
        // Leftover keys are errors, so a misspelt "frame" on a hold is reported instead of quietly
        // giving a hold without a duration.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == found->name) continue;
            if (!allows(s.action, it.key()))
                return fail("\"" + cutForMessage(it.key()) + "\" is not something a " + found->name + " step takes");
        }
        const json& v = j.at(found->name);
        using A = ScriptStep::Action;
        switch (s.action) {
        case A::Hold:
        case A::Release:
            if (!keys(v, s.keys)) return false;
            // A hold must last at least one frame, while a release may give 0. Without "frames"
            // the field stays -1, which describe() takes as no duration to print.
            if (j.contains("frames") && !number(j.at("frames"), s.action == A::Hold ? 1 : 0, "frames", s.frames))
                return false;
            break;
        case A::Wait:
            if (!number(v, 0, "wait", s.frames)) return false;
            break;
        case A::Click:
        case A::Press:
            if (!name(v, found->name, s.target)) return false;
            // Defaults go in first and "within" may replace them below. {"click": "Play"} ends
            // with target "Play", within 60 and frames 1; a click keeps that single frame because
            // allows() refuses "frames" for it. A press has no default length and must state one.
            s.within = kDefaultFindWithin;
            s.frames = 1;
            if (s.action == A::Press) {
                if (!j.contains("frames")) return fail("a press step needs \"frames\": how long to hold it");
                if (!number(j.at("frames"), 1, "frames", s.frames)) return false;
            }
            if (j.contains("within") && !number(j.at("within"), 1, "within", s.within)) return false;
            break;
        case A::Tap:
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                return fail("\"tap\" needs a screen point [x, y] in pixels, y from the bottom");
            // Checked as doubles: a value beyond float range has no float to become.
            if (std::fabs(v[0].get<double>()) > 1e9 || std::fabs(v[1].get<double>()) > 1e9)
                return fail("\"tap\" point is off any screen");
            s.point = {v[0].get<float>(), v[1].get<float>()};
            s.frames = 1;
            if (j.contains("frames") && !number(j.at("frames"), 1, "frames", s.frames)) return false;
            break;
        case A::WaitScene:
            if (!name(v, "waitScene", s.target)) return false;
            s.within = kDefaultSceneWithin;
            if (j.contains("within") && !number(j.at("within"), 1, "within", s.within)) return false;
            break;
        case A::Screenshot:
            if (!name(v, "screenshot", s.target)) return false;
            break;
        case A::Type:
            // Tested here and not through name(), because an empty text is accepted for typing.
            if (!v.is_string()) return fail("\"type\" needs the text to type, as a string");
            s.target = v.get<std::string>();
            break;
        case A::Pad:
            if (!padControls(v, s.pad)) return false;
            if (j.contains("frames") && !number(j.at("frames"), 1, "frames", s.frames)) return false;
            break;
        case A::Query:
            if (!queryOf(v, s.query)) return false;
            break;
        case A::End:
            // {"end": false} is refused, so that a step naming an action cannot mean doing
            // nothing.
            if (!v.is_boolean() || !v.get<bool>()) return fail("write an end step as {\"end\": true} or \"end\"");
            break;
        }
        return true;
    }

private:
    // Returns false so that a check can report and leave in one statement. It replaces whatever
    // the error string held.
    bool fail(const std::string& msg) {
        error_ = where_ + ": " + msg;
        return false;
    }
    bool number(const json& v, std::int64_t min, const char* what, std::int64_t& out) {
        if (!wholeNumber(v, min, out))
            return fail(std::string("\"") + what + "\" must be a whole number of frames, " + std::to_string(min) + " or more");
        return true;
    }
    bool name(const json& v, const char* what, std::string& out) {
        if (!v.is_string() || v.get<std::string>().empty())
            return fail(std::string("\"") + what + "\" needs a non-empty name");
        out = v.get<std::string>();
        return true;
    }
    // A single name is treated as a list of one, so "Up" and ["Up"] give the same result. Order
    // and duplicates are kept, and keys found before a bad name remain in `out`.
    bool keys(const json& v, std::vector<Key>& out) {
        std::vector<json> names;
        if (v.is_string()) names.push_back(v);
        else if (v.is_array()) names.assign(v.begin(), v.end());
        else return fail("keys must be a name such as \"Up\" or a list of names");
        if (names.empty()) return fail("the list of keys is empty");
        for (const json& n : names) {
            if (!n.is_string()) return fail("keys must be names such as \"Up\", \"Space\" or \"A\"");
            const Key k = keyFromName(n.get<std::string>());
            if (k == Key::Unknown) return fail("unknown key \"" + cutForMessage(n.get_ref<const std::string&>()) + "\"");
            out.push_back(k);
        }
        return true;
    }

    // An empty list passes and adds nothing; only an empty name inside a list is an error.
    bool names(const json& v, const char* what, std::vector<std::string>& out) {
        if (!v.is_array()) return fail(std::string("query \"") + what + "\" must be a list of names");
        for (const json& n : v) {
            if (!n.is_string() || n.get_ref<const std::string&>().empty())
                return fail(std::string("query \"") + what + "\" must hold non-empty names");
            out.push_back(n.get<std::string>());
        }
        return true;
    }

    bool queryOf(const json& v, StateQuery& q) {
        if (!v.is_object()) return fail("\"query\" needs an object such as {\"tags\": [\"Car\"], \"statics\": true}");
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() == "names") {
                if (!names(*it, "names", q.names)) return false;
            } else if (it.key() == "tags") {
                if (!names(*it, "tags", q.tags)) return false;
            } else if (it.key() == "components") {
                if (!names(*it, "components", q.components)) return false;
            } else if (it.key() == "statics") {
                // "statics" has two forms: a boolean sets the switch for all of them, and a list
                // picks them by name.
                if (it->is_boolean()) q.allStatics = it->get<bool>();
                else if (!names(*it, "statics", q.statics)) return false;
            } else {
                return fail("a query takes \"names\", \"tags\", \"components\" and \"statics\", not \"" +
                            cutForMessage(it.key()) + "\"");
            }
        }
        return true;
    }

    // The JSON object iterates in key order, not in the order written, so {"LeftX": -0.8, "A": 1}
    // yields A before LeftX.
    bool padControls(const json& v, std::vector<ScriptStep::PadControl>& out) {
        if (!v.is_object() || v.empty())
            return fail("\"pad\" needs controls and values such as {\"A\": 1, \"LeftX\": -0.8}");
        for (auto it = v.begin(); it != v.end(); ++it) {
            ScriptStep::PadControl c;
            bool known = false;
            // Buttons are tried before axes, and `known` ends both loops at the first match. The
            // index counts within its own enum, so it means nothing without the `axis` flag. It is
            // stored in 8 bits, which both enums must fit.
            for (std::size_t i = 0; i < kPadButtonCount && !known; ++i)
                if (it.key() == padButtonName(static_cast<PadButton>(i))) known = true, c.index = static_cast<std::uint8_t>(i);
            for (std::size_t i = 0; i < kPadAxisCount && !known; ++i)
                if (it.key() == padAxisName(static_cast<PadAxis>(i))) known = true, c.axis = true, c.index = static_cast<std::uint8_t>(i);
            if (!known) return fail("unknown controller button or axis \"" + cutForMessage(it.key()) + "\"");
            if (!it->is_number()) return fail("pad \"" + it.key() + "\" needs a number");
            c.value = it->get<float>();
            if (!c.axis && c.value != 0 && c.value != 1)
                return fail("pad button \"" + it.key() + "\" is 1 (down) or 0 (up)");
            // Written as a negated range, the test also turns away NaN, for which both comparisons
            // are false.
            if (c.axis && !(c.value >= -1 && c.value <= 1)) return fail("pad axis \"" + it.key() + "\" lies in -1 to 1");
            out.push_back(c);
        }
        return true;
    }

    std::string where_;
    std::string& error_;
};

} // namespace

std::string ScriptStep::describe() const {
    std::string s = actionName(action);
    switch (action) {
    case Action::Hold:
    case Action::Release: {
        s += " [";
        for (std::size_t i = 0; i < keys.size(); ++i) s += (i ? ", " : "") + std::string(keyName(keys[i]));
        s += "]";
        if (frames >= 0) s += " for " + std::to_string(frames) + " frames";
        break;
    }
    case Action::Wait: s += " " + std::to_string(frames) + " frames"; break;
    case Action::Click: s += " \"" + cutForMessage(target) + "\""; break;
    case Action::Press: s += " \"" + cutForMessage(target) + "\" for " + std::to_string(frames) + " frames"; break;
    case Action::Tap: {
        // Streaming prints 12.5 as "12.5", where std::to_string, used for the pad values below,
        // would give "12.500000".
        std::ostringstream o;
        o << " (" << point.x << ", " << point.y << ")";
        s += o.str();
        break;
    }
    case Action::WaitScene: s += " \"" + cutForMessage(target) + "\" within " + std::to_string(within) + " frames"; break;
    case Action::Screenshot:
    case Action::Type: s += " \"" + cutForMessage(target) + "\""; break;
    case Action::Pad:
        for (const PadControl& c : pad)
            s += std::string(" ") + (c.axis ? padAxisName(static_cast<PadAxis>(c.index)) : padButtonName(static_cast<PadButton>(c.index))) + "=" + std::to_string(c.value);
        if (frames >= 0) s += " for " + std::to_string(frames) + " frames";
        break;
    case Action::Query:
        for (const std::string& n : query.names) s += " " + cutForMessage(n);
        for (const std::string& t : query.tags) s += " tag " + cutForMessage(t);
        if (query.allStatics || !query.statics.empty()) s += " with statics";
        break;
    case Action::End: break;
    }
    return s;
}

// `out` is emptied first, so steps from an earlier call do not survive. If a step fails, those
// before it stay in `out`. An empty list is a valid script without steps.
bool parseScript(const std::string& text, AutomationScript& out, std::string& error) {
    out = AutomationScript{};
    json doc;
    std::string what;
    if (!parseJsonText(text, doc, what)) {
        error = "not valid JSON: " + what;
        return false;
    }
    // Points into `doc`, which therefore has to live until the loop is done.
    const json* steps = &doc;
    if (doc.is_object()) {
        // The size test refuses any key beside "steps", so a stray setting is reported instead of
        // ignored.
        if (!doc.contains("steps") || doc.size() != 1) {
            error = "a script is a list of steps, or an object with only \"steps\"";
            return false;
        }
        steps = &doc.at("steps");
    }
    if (!steps->is_array()) {
        error = "\"steps\" must be a list";
        return false;
    }
    std::size_t number = 1;
    for (const json& j : *steps) {
        ScriptStep s;
        if (!StepParser("step " + std::to_string(number), error).parse(j, s)) return false;
        out.steps.push_back(std::move(s));
        ++number;
    }
    return true;
}

bool loadScript(const std::string& path, AutomationScript& out, std::string& error) {
    // As the data files are read: a pipe is refused instead of waited on, a device instead of
    // read without end.
    std::string text;
    // The read error is passed on as readFile wrote it; the path is put in front only of parse
    // errors.
    if (!readFile(path, text, &error, kMaxScriptBytes)) return false;
    if (!parseScript(text, out, error)) {
        error = printablePath(path) + ": " + error;
        return false;
    }
    return true;
}

// One line of the stream, without its '\n'. False at the end of the stream (a last line without
// '\n' still counts), or when the line passes `max` bytes: then `tooLong` is set and the rest of
// the line is left unread.
bool readLineAtMost(std::istream& in, std::string& line, std::size_t max, bool& tooLong) {
    line.clear();
    tooLong = false;
    // Reads the buffer directly, one character at a time, so the length is checked before the line
    // grows. This bypasses the stream's own bookkeeping, which is why eofbit is set by hand below.
    std::streambuf* buf = in.rdbuf();
    if (!buf) return false;
    for (;;) {
        // Kept as an int, so that the byte 0xFF arrives as 255 and is not mistaken for the end of
        // the stream.
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return !line.empty();
        }
        if (c == '\n') return true;
        // Comes after the newline test, so a line of exactly `max` bytes passes. With a `max` of
        // 4, "abcd" and its newline are accepted, while "abcde" fails at the "e", which has by
        // then been taken from the stream.
        if (line.size() >= max) {
            tooLong = true;
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
}

StepStream::Next StepStream::next(ScriptStep& out, std::string& error) {
    std::string text;
    bool tooLong = false;
    // An overlong line makes the reader return false just as the end of the stream does; the
    // second condition enters the body anyway, so it is reported as Bad and not as End.
    while (readLineAtMost(in_, text, kMaxStepLineBytes, tooLong) || tooLong) {
        // Blank lines count too, so the number in a message matches the line as the writer sent
        // it.
        ++line_;
        if (tooLong) {
            error = name_ + ": line " + std::to_string(line_) + ": longer than " + std::to_string(kMaxStepLineBytes) +
                    " bytes; a step is one short line of JSON";
            return Next::Bad;
        }
        // The "\r" makes an empty line ending in "\r\n" count as blank.
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        json doc;
        std::string what;
        if (!parseJsonText(text, doc, what)) {
            error = name_ + ": line " + std::to_string(line_) + ": not valid JSON: " + what;
            return Next::Bad;
        }
        // Clears what the previous step left, because the caller may pass the same object again
        // and the parser appends to its lists and relies on its defaults.
        out = ScriptStep{};
        if (!StepParser("line " + std::to_string(line_), error).parse(doc, out)) {
            error = name_ + ": " + error;
            return Next::Bad;
        }
        return Next::Step;
    }
    return Next::End;
}

} // namespace zw
