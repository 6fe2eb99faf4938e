// JsonText: reading JSON that people write (scenes, templates, automation scripts) without letting
// a bad file crash us, and quoting it in messages without printing all of it.
//
// Header-only so the automation scripts in engine/app can share it without a link dependency.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/io/Files.h"

namespace zw {

// How deep arrays and objects may nest. A scene needs about two levels per level of children and
// a few for field values; anything far deeper is damage, and the library copies and prints
// values recursively, so unbounded depth would end on the stack.
inline constexpr int kMaxJsonDepth = 256;
// How much of a piece of input an error message quotes.
inline constexpr std::size_t kMaxQuoted = 60;

namespace detail {
// The first `max` bytes of `s`, cut at a character boundary, with "…" when something was cut.
// Raw: only for text that is escaped afterwards (JSON text for a message).
inline std::string cutRaw(std::string_view s, std::size_t max) {
    if (s.size() <= max) return std::string(s);
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end; // UTF-8 continuation
    return std::string(s.substr(0, end)) + "\u2026";
}
} // namespace detail

// Input quoted in a message: at most about `max` bytes, cut at a character boundary with "…",
// and nothing a terminal would obey (control characters, quotes and bytes that are not UTF-8
// are shown as \xNN), so one line stays one line whatever a file holds.
inline std::string cutForMessage(std::string_view s, std::size_t max = kMaxQuoted) { return printableName(s, max); }

// 'text' for a message, cut as above.
inline std::string quote(std::string_view s, std::size_t max = kMaxQuoted) { return "'" + cutForMessage(s, max) + "'"; }

namespace detail {
// Appends JSON text for `j` to `out` until `out` reaches `limit` bytes. Each level adds at least
// one byte, so the recursion is bounded by `limit` however deep the value is.
inline void describeInto(const nlohmann::json& j, std::string& out, std::size_t limit) {
    if (out.size() >= limit) return;
    switch (j.type()) {
    case nlohmann::json::value_t::string: {
        const std::string& s = j.get_ref<const std::string&>();
        // Escape only what can be shown; the rest of a long string is never copied.
        const std::string head = cutRaw(s, limit - out.size());
        out += nlohmann::json(head).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        break;
    }
    case nlohmann::json::value_t::array: {
        out += '[';
        bool first = true;
        for (const auto& e : j) {
            if (out.size() >= limit) break;
            if (!first) out += ", ";
            first = false;
            describeInto(e, out, limit);
        }
        out += ']';
        break;
    }
    case nlohmann::json::value_t::object: {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (out.size() >= limit) break;
            if (!first) out += ", ";
            first = false;
            out += nlohmann::json(cutRaw(it.key(), limit)).dump(-1, ' ', false,
                                                                      nlohmann::json::error_handler_t::replace);
            out += ": ";
            describeInto(*it, out, limit);
        }
        out += '}';
        break;
    }
    default: out += j.dump(); break; // null, true/false, a number: short
    }
}
} // namespace detail

// A value as JSON text for a message, at most about `max` bytes ("…" when cut). Never
// serialises more of the value than it shows.
inline std::string describeJson(const nlohmann::json& j, std::size_t max = 40) {
    std::string out;
    detail::describeInto(j, out, max);
    if (out.size() > max) out = detail::cutRaw(out, max);
    return out;
}

// "line 3, column 14" for a byte offset into `text`.
inline std::string textPosition(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Byte offset of the first bracket that nests deeper than `maxDepth`, or npos. Counts brackets
// outside strings only; cheap next to the parse, and it keeps the parse and everything after it
// off deep recursion.
inline std::size_t findTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

namespace detail {
// Keeps the first failure the parser reports, with its byte offset. Values are dropped: the
// text is parsed this way only after a fast parse has already failed.
struct FirstError final : nlohmann::json::json_sax_t {
    std::size_t position = 0; // where the bad token starts

    std::string what;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t pos, const std::string& token, const nlohmann::json::exception& ex) override {
        // `pos` is just past the bad token.
        position = pos >= token.size() ? pos - token.size() : 0;
        what = ex.what();
        return false;
    }
};

// The library's message without its "[json.exception.parse_error.101] " tag, with any quoted
// input (the last token read) cut.
inline std::string tidyLibraryMessage(std::string m) {
    if (!m.empty() && m[0] == '[') {
        const std::size_t close = m.find("] ");
        if (close != std::string::npos) m.erase(0, close + 2);
    }
    std::string out;
    std::size_t i = 0;
    while (i < m.size()) {
        const std::size_t open = m.find('\'', i);
        if (open == std::string::npos) break;
        std::size_t close = m.find("'; ", open + 1);
        if (close == std::string::npos) close = m.rfind('\'');
        if (close <= open) break;
        out += m.substr(i, open - i);
        out += quote(std::string_view(m).substr(open + 1, close - open - 1));
        i = close + 1;
    }
    out += m.substr(std::min(i, m.size()));
    return out;
}
} // namespace detail

// Parses `text` into `out`. False and `error` ("line 2, column 9: number overflow parsing
// '1e999'") when it is not JSON, nests deeper than `maxDepth`, or holds a number no double can
// hold. Never throws.
inline bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& error,
                          int maxDepth = kMaxJsonDepth) {
    if (const std::size_t at = findTooDeep(text, maxDepth); at != std::string_view::npos) {
        error = textPosition(text, at) + ": nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    try {
        out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (!out.is_discarded()) return true;
        // Parse again only on failure, for where and what.
        detail::FirstError first;
        nlohmann::json::sax_parse(text, &first);
        const std::string what = detail::tidyLibraryMessage(first.what);
        if (what.empty()) error = "not valid JSON";
        else if (what.rfind("parse error at ", 0) == 0) error = what; // says where already
        else error = textPosition(text, first.position) + ": " + what;
    } catch (const nlohmann::json::exception& e) {
        // Not expected with exceptions off; kept so a library surprise is a bad file, not an abort.
        error = detail::tidyLibraryMessage(e.what());
    }
    out = nlohmann::json();
    return false;
}

} // namespace zw
