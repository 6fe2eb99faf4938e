// UTF-8 repair: valid text passes untouched, every malformed byte becomes one U+FFFD, and what
// comes out is always text a strict reader (the JSON writer) accepts.
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf8, ValidTextIsKeptAsItIs) {
    for (const std::string& s : {std::string(""), std::string("Ann"), std::string("Z\xC3\xBCrich"), std::string("\xE2\x82\xAC 5"),
                                std::string("\xF0\x9F\x9A\x97"), std::string("\xF4\x8F\xBF\xBF"), std::string("a\0b", 3)}) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(zw::isValidUtf8(s));
        EXPECT_EQ(zw::validUtf8(s), s);
    }
}

TEST(Utf8, EachBadByteBecomesOneReplacementCharacter) {
    struct Case {
        const char* label;
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"a lone 0xFF", "A\xFFn", "A" + kFffd + "n"},
        {"a stray continuation", "\x80x", kFffd + "x"},
        {"cut short at the end", "ab\xE2\x82", "ab" + kFffd + kFffd},
        {"cut short by ASCII", "\xC3z", kFffd + "z"},
        {"overlong slash", "\xC0\xAF", kFffd + kFffd},
        {"overlong three bytes", "\xE0\x80\xAF", kFffd + kFffd + kFffd},
        {"a surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
        {"F5 and up", "\xF5\xFE", kFffd + kFffd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(zw::isValidUtf8(c.in));
        const std::string fixed = zw::validUtf8(c.in);
        EXPECT_EQ(fixed, c.out);
        EXPECT_TRUE(zw::isValidUtf8(fixed));
        EXPECT_NO_THROW((void)nlohmann::json(fixed).dump());
    }
}

// Every two-byte string: the repair's output is always accepted by the JSON writer, and the
// check agrees with it.
TEST(Utf8, TheJsonWriterTakesWhateverComesOut) {
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const std::string s{static_cast<char>(a), static_cast<char>(b), '\xBF', '\x80'};
            const std::string fixed = zw::validUtf8(s);
            bool writes = true;
            try {
                (void)nlohmann::json(s).dump();
            } catch (const nlohmann::json::exception&) {
                writes = false;
            }
            ASSERT_EQ(zw::isValidUtf8(s), writes) << a << " " << b;
            ASSERT_NO_THROW((void)nlohmann::json(fixed).dump()) << a << " " << b;
        }
}

} // namespace
