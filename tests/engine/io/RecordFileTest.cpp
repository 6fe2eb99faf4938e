/*
 * Checks the binary record format from four sides: exact bytes, limits, corrupt input and files on
 * disk. The layout test compares encode with hand-built bytes and the corruption table feeds
 * hand-built bytes to decode, so a mistake shared by encoder and decoder cannot hide behind a
 * round trip. Bad input has to come back as an empty optional plus a message that names the
 * problem. Where a save is refused or cut short, a good record is saved first and read back
 * afterwards, to prove that the old file survived. The tests share no state except the
 * write-failure hook, which one test arms and uses up.
 */
#include "engine/io/RecordFile.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/io/Files.h"
#include "TempDir.h"

using zw::Record;
namespace RecordFile = zw::RecordFile;

namespace {

// Builds record bytes by hand, so the tests can say exactly which byte is wrong.
struct Bytes {
    // Every builder call appends here and returns the same object, so calls chain in file order.
    // Because the chain ends in an lvalue reference, reading `.v` at its end copies the bytes out
    // before the temporary dies.
    std::vector<std::uint8_t> v;
    Bytes& u8(std::uint8_t x) { v.push_back(x); return *this; }
    // Low byte first, written out by shifts so the result does not depend on the byte order of the
    // machine running the tests: 0x0102 becomes 02 01.
    Bytes& u16(std::uint16_t x) { return u8(x & 0xFF).u8(x >> 8); }
    Bytes& u32(std::uint32_t x) { return u8(x & 0xFF).u8((x >> 8) & 0xFF).u8((x >> 16) & 0xFF).u8(x >> 24); }
    Bytes& raw(std::string_view s) { v.insert(v.end(), s.begin(), s.end()); return *this; }
    // A four-byte length, then the bytes with no terminator: "P" becomes 01 00 00 00 50. Class
    // names, field names and string values share this shape.
    Bytes& str(std::string_view s) { return u32(static_cast<std::uint32_t>(s.size())).raw(s); }
    // The count is written as given and never compared with the fields that follow, which lets a
    // test promise three fields and supply two.
    Bytes& header(std::string_view cls, std::uint32_t count) { return raw("ZWRC").u16(1).str(cls).u32(count); }
    // Tag 2 marks a 32-bit integer. The name is not checked either, so it may be too long or a
    // repeat.
    Bytes& intField(std::string_view name, std::uint32_t x) { return str(name).u8(2).u32(x); }
};

// Passes the vector's exact size, so the decoder is told about no byte beyond it. `error` may be
// null when a test only cares whether decoding worked.
std::optional<Record> decode(const std::vector<std::uint8_t>& bytes, std::string* error) {
    return RecordFile::decode(bytes.data(), bytes.size(), error);
}

// Float equality is too weak here: a NaN never equals itself, and -0.0f equals 0.0f although their
// bits differ.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Same fields, same order, same kinds, same values — floats compared by their bits.
void expectSameRecord(const Record& a, const Record& b) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's next
    // statements still run.
    EXPECT_EQ(a.className(), b.className());
    ASSERT_EQ(a.fields().size(), b.fields().size());
    for (std::size_t i = 0; i < a.fields().size(); ++i) {
        const auto& fa = a.fields()[i];
        const auto& fb = b.fields()[i];
        SCOPED_TRACE(fa.name);
        EXPECT_EQ(fa.name, fb.name);
        // Has to stop on a mismatch: std::get<float> below throws if the second record holds
        // another kind in this place.
        ASSERT_EQ(fa.value.index(), fb.value.index());
        if (auto pa = std::get_if<float>(&fa.value))
            EXPECT_EQ(bits(*pa), bits(std::get<float>(fb.value)));
        else
            EXPECT_EQ(fa.value, fb.value);
    }
}

// Covers all four value kinds, with both bools, a negative number, non-ASCII text and an empty
// string. Each call builds a new record, so a test can change its copy and still compare against a
// fresh one.
Record sampleRecord() {
    Record r("Player");
    r.set("flag", true);
    r.set("off", false);
    r.set("money", std::int32_t{1500});
    r.set("debt", std::int32_t{-7});
    r.set("volume", 0.75f);
    r.set("name", std::string("Zoë"));
    r.set("empty", std::string());
    return r;
}

} // namespace

// ---- byte format ---------------------------------------------------------------------------

TEST(RecordFileFormat, EncodesTheDocumentedLittleEndianLayout) {
    // The values are picked so that a swapped byte order shows: 0x01020304 must come out as 04 03
    // 02 01, and 1.0f, whose bits are 0x3F800000, as 00 00 80 3F.
    Record r("P");
    r.set("i", std::int32_t{0x01020304});
    r.set("f", 1.0f);
    r.set("b", true);
    r.set("s", std::string("hi"));
    // Reading down: magic and version, class name, field count, then one row per field holding
    // name length, name, type tag and value. The tags are 1 for bool, 2 for integer, 3 for float
    // and 4 for string, and a string value carries its own length.
    const std::vector<std::uint8_t> expected = Bytes{}
                                                   .raw("ZWRC").u8(1).u8(0)
                                                   .u8(1).u8(0).u8(0).u8(0).raw("P")
                                                   .u8(4).u8(0).u8(0).u8(0)
                                                   .u8(1).u8(0).u8(0).u8(0).raw("i").u8(2).u8(4).u8(3).u8(2).u8(1)
                                                   .u8(1).u8(0).u8(0).u8(0).raw("f").u8(3).u8(0).u8(0).u8(0x80).u8(0x3F)
                                                   .u8(1).u8(0).u8(0).u8(0).raw("b").u8(1).u8(1)
                                                   .u8(1).u8(0).u8(0).u8(0).raw("s").u8(4).u8(2).u8(0).u8(0).u8(0).raw("hi")
                                                   .v;
    EXPECT_EQ(RecordFile::encode(r), expected);
}

TEST(RecordFileFormat, RoundTripsEveryKindAndAwkwardValue) {
    Record r("Everything");
    r.set("true", true);
    r.set("false", false);
    r.set("zero", std::int32_t{0});
    r.set("minusOne", std::int32_t{-1});
    r.set("min", std::numeric_limits<std::int32_t>::min());
    r.set("max", std::numeric_limits<std::int32_t>::max());
    r.set("negZero", -0.0f);
    // NaNs are built from bits because the payload and the sign must survive too; code that
    // replaced them with a standard NaN would fail the bit comparison.
    r.set("nanPayload", std::bit_cast<float>(std::uint32_t{0x7FC01234}));
    r.set("negNan", std::bit_cast<float>(std::uint32_t{0xFFC00001}));
    r.set("inf", std::numeric_limits<float>::infinity());
    r.set("denormal", std::numeric_limits<float>::denorm_min());
    r.set("third", 1.0f / 3.0f);
    r.set("emptyString", std::string());
    r.set("unicode", std::string("Zürich \xE2\x9C\x93 \xF0\x9F\x9A\x97"));
    // The explicit length of 3 matters: built from the literal alone, the string would end at the
    // NUL and hold just "a".
    r.set("embeddedNul", std::string("a\0b", 3));
    // An empty field name is legal, and lookups and decoding must not treat it as missing.
    r.set("", std::string("field with an empty name"));

    std::string error;
    auto back = decode(RecordFile::encode(r), &error);
    ASSERT_TRUE(back) << error;
    expectSameRecord(r, *back);
    EXPECT_TRUE(std::signbit(std::get<float>(*back->find("negZero"))));
}

TEST(RecordFileFormat, AcceptsValuesExactlyAtEachLimit) {
    Record r(std::string(RecordFile::kMaxNameBytes, 'C'));
    r.set(std::string(RecordFile::kMaxNameBytes, 'n'), std::string(RecordFile::kMaxStringBytes, 's'));
    // Starts at 1 because the long-named field above already counts as the first, which brings the
    // total to exactly kMaxFields.
    for (std::size_t i = 1; i < RecordFile::kMaxFields; ++i) r.set("f" + std::to_string(i), std::int32_t(i));
    ASSERT_TRUE(RecordFile::validate(r, nullptr));
    std::string error;
    auto back = decode(RecordFile::encode(r), &error);
    ASSERT_TRUE(back) << error;
    // Plain equality is enough here, as the record holds only strings and integers.
    EXPECT_EQ(*back, r);
}

// Decoding accepts any class name within the limits. Whoever loads a file must compare className()
// itself, or a "Garage" would be taken for a "Player".
TEST(RecordFileFormat, ReportsTheClassItClaimsSoCallersCanRefuseIt) {
    Record other("Garage");
    other.set("money", std::int32_t{5});
    auto back = decode(RecordFile::encode(other), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->className(), "Garage");
    EXPECT_NE(back->className(), "Player");
}

// ---- corrupt input -------------------------------------------------------------------------

TEST(RecordFileCorrupt, EveryTruncationIsAnErrorNotAnOverRead) {
    const std::vector<std::uint8_t> good = RecordFile::encode(sampleRecord());
    ASSERT_TRUE(decode(good, nullptr));
    // The header states lengths and counts up front, so every shorter prefix lacks bytes it has
    // promised. With n = 3 even the magic is incomplete, and that must be reported as truncated
    // rather than as a wrong magic.
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE("cut at byte " + std::to_string(n));
        // A buffer of exactly n bytes, so the sanitizer build catches any read past its end.
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        std::string error;
        EXPECT_FALSE(decode(cut, &error));
        EXPECT_NE(error.find("truncated"), std::string::npos) << error;
    }
}

TEST(RecordFileCorrupt, TableOfBadInputs) {
    const std::string longName(RecordFile::kMaxNameBytes + 1, 'x');
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        // Text the message must contain. It ties the refusal to the intended check, since a bare
        // failure could come from a different one.
        const char* expectInError;
    };
    // Most rows are sound up to the one fault they name. The huge lengths must be refused, not
    // believed and allocated. In the duplicate row the second "a" is a bool, so a repeat is judged
    // by name, whatever its kind. The appended record is complete in itself, 15 bytes, yet still
    // counts as unexpected data after the first.
    const std::vector<Case> cases = {
        {"empty", {}, "truncated"},
        {"wrong magic", Bytes{}.raw("ZWRX").u16(1).str("P").u32(0).v, "magic"},
        {"json instead", Bytes{}.raw("{\"a\":1}").v, "magic"},
        {"unknown version", Bytes{}.raw("ZWRC").u16(2).str("P").u32(0).v, "version 2"},
        {"version zero", Bytes{}.raw("ZWRC").u16(0).str("P").u32(0).v, "version 0"},
        {"type tag 0", Bytes{}.header("P", 1).str("a").u8(0).u8(0).v, "type tag 0"},
        {"type tag 5", Bytes{}.header("P", 1).str("a").u8(5).u32(0).v, "type tag 5"},
        {"bool byte 2", Bytes{}.header("P", 1).str("a").u8(1).u8(2).v, "bool value is 2"},
        {"bool byte 255", Bytes{}.header("P", 1).str("a").u8(1).u8(255).v, "bool value is 255"},
        {"class name length 0xFFFFFFFF", Bytes{}.raw("ZWRC").u16(1).u32(0xFFFFFFFF).u32(0).v, "class name"},
        {"class name too long", Bytes{}.header(longName, 0).v, "class name is 257 bytes"},
        {"field count 0xFFFFFFFF", Bytes{}.header("P", 0xFFFFFFFF).v, "field count"},
        {"field count 4097", Bytes{}.header("P", 4097).v, "field count 4097"},
        {"fewer fields than counted", Bytes{}.header("P", 3).intField("a", 1).intField("b", 2).v, "truncated"},
        {"field name length 0xFFFFFFFF", Bytes{}.header("P", 1).u32(0xFFFFFFFF).u8(2).u32(0).v, "field name"},
        {"field name too long", Bytes{}.header("P", 1).intField(longName, 1).v, "field name is 257 bytes"},
        {"string length 0xFFFFFFFF", Bytes{}.header("P", 1).str("s").u8(4).u32(0xFFFFFFFF).raw("abc").v,
         "string value"},
        {"string one byte past the end", Bytes{}.header("P", 1).str("s").u8(4).u32(4).raw("abc").v, "truncated"},
        {"string over 1 MiB", Bytes{}.header("P", 1).str("s").u8(4).str(std::string(RecordFile::kMaxStringBytes + 1, 'z')).v,
         "string value is 1048577 bytes"},
        {"trailing garbage", Bytes{}.header("P", 1).intField("a", 1).u8(0).v, "1 unexpected bytes"},
        {"a second record appended", Bytes{}.header("P", 0).header("P", 0).v, "unexpected bytes"},
        {"duplicate field", Bytes{}.header("P", 2).intField("a", 1).str("a").u8(1).u8(0).v, "\"a\" appears twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> exact = c.bytes; // exact-size heap copy for the sanitizer
        std::string error;
        EXPECT_FALSE(decode(exact, &error));
        EXPECT_NE(error.find(c.expectInError), std::string::npos) << error;
    }
}

TEST(RecordFileCorrupt, NullDataIsAnEmptyInput) {
    std::string error;
    // The length of 100 must be ignored when the pointer is null; trusting it would read through
    // the null pointer.
    EXPECT_FALSE(RecordFile::decode(nullptr, 100, &error));
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
}

// ---- files ---------------------------------------------------------------------------------

TEST(RecordFileDisk, WritesAndReadsBack) {
    TempDir dir;
    const std::string path = dir.file("progress.dat");
    std::string error;
    ASSERT_TRUE(RecordFile::write(path, sampleRecord(), &error)) << error;
    auto back = RecordFile::read(path, &error);
    ASSERT_TRUE(back) << error;
    expectSameRecord(sampleRecord(), *back);
    EXPECT_EQ(zw::listFiles(dir.path(), ""), std::vector<std::string>{"progress.dat"}) << "temporary file left";
}

TEST(RecordFileDisk, FailedSaveKeepsThePreviousFileAndLeavesNoTempFile) {
    TempDir dir;
    const std::string path = dir.file("progress.dat");
    Record before = sampleRecord();
    ASSERT_TRUE(RecordFile::write(path, before, nullptr));

    Record after = sampleRecord();
    after.set("money", std::int32_t{999999});
    after.set("name", std::string(5000, 'q')); // longer than the old file, so a partial write shows
    // Comes to 5108 bytes, most of them the long name, so the middle cut at 2554 falls inside that
    // string. The cut at 12 falls two bytes into the class name, after 4 bytes of magic, 2 of
    // version and 4 of length.
    const std::size_t newSize = RecordFile::encode(after).size();
    // The last value lets all the bytes through and fails only then: even a completely written
    // temporary file must not replace the old save once an error has been reported.
    for (std::size_t failAt : {std::size_t{0}, std::size_t{1}, std::size_t{12}, newSize / 2, newSize - 1, newSize}) {
        SCOPED_TRACE("fail after " + std::to_string(failAt) + " of " + std::to_string(newSize) + " bytes");
        RecordFile::setWriteFailureForTesting(failAt);
        std::string error;
        EXPECT_FALSE(RecordFile::write(path, after, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(zw::listFiles(dir.path(), ""), std::vector<std::string>{"progress.dat"}) << "temporary file left";
        auto back = RecordFile::read(path, &error);
        ASSERT_TRUE(back) << error;
        expectSameRecord(before, *back);
    }
    // The hook is one-shot: the next save goes through.
    ASSERT_TRUE(RecordFile::write(path, after, nullptr));
    auto back = RecordFile::read(path, nullptr);
    ASSERT_TRUE(back);
    expectSameRecord(after, *back);
}

// A temporary file left by a crash (or still being written by another copy of the game) is
// neither in the way of a save nor touched by it: only the save that made a temporary file may
// remove it (and, once its process is gone, the next run that opens the folder).
TEST(RecordFileDisk, AStaleTempFileFromACrashDoesNotGetInTheWay) {
    TempDir dir;
    const std::string path = dir.file("p.dat");
    // The second name has the form real temporary files use, with process id 1 and counter 0; the
    // first lacks both numbers.
    for (const char* stale : {"p.dat.tmp", "p.dat.tmp-1-0"})
        ASSERT_TRUE(zw::writeFileAtomic(dir.file(stale), std::string_view("half a save"), nullptr));
    ASSERT_TRUE(RecordFile::write(path, sampleRecord(), nullptr));
    EXPECT_TRUE(RecordFile::read(path, nullptr));
    EXPECT_EQ(zw::listFiles(dir.path(), ""), (std::vector<std::string>{"p.dat", "p.dat.tmp", "p.dat.tmp-1-0"}));
    // The content is checked as well as the name, because a save that reused this file would leave
    // a different text or none.
    std::string left;
    ASSERT_TRUE(zw::readFile(dir.file("p.dat.tmp-1-0"), left, nullptr));
    EXPECT_EQ(left, "half a save");
}

TEST(RecordFileDisk, RefusesToWriteARecordItCouldNotReadBack) {
    TempDir dir;
    const std::string path = dir.file("p.dat");
    ASSERT_TRUE(RecordFile::write(path, sampleRecord(), nullptr));
    Record huge = sampleRecord();
    // One byte over the limit that decoding enforces. Without the same check on saving, a good
    // file would be replaced by one that can never be loaded.
    huge.set("name", std::string(RecordFile::kMaxStringBytes + 1, 'x'));
    std::string error;
    EXPECT_FALSE(RecordFile::write(path, huge, &error));
    EXPECT_NE(error.find("\"name\""), std::string::npos) << error;
    auto back = RecordFile::read(path, nullptr);
    ASSERT_TRUE(back);
    expectSameRecord(sampleRecord(), *back);
}

TEST(RecordFileDisk, WriteIntoAMissingFolderFails) {
    TempDir dir;
    const std::string path = dir.file("no/such/folder/p.dat");
    std::string error;
    // Saving does not create parent folders; the caller has to make them first.
    EXPECT_FALSE(RecordFile::write(path, sampleRecord(), &error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
}

TEST(RecordFileDisk, ReadErrorsNameThePath) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(RecordFile::read(dir.file("missing.dat"), &error));
    EXPECT_NE(error.find("missing.dat"), std::string::npos) << error;

    const std::string bad = dir.file("bad.dat");
    // Five bytes: a correct magic and half of the two-byte version, so the failure comes from the
    // decoder and not from opening the file.
    ASSERT_TRUE(zw::writeFileAtomic(bad, std::string_view("ZWRC\x01"), nullptr));
    EXPECT_FALSE(RecordFile::read(bad, &error));
    // rfind with position 0 matches only at the start, so this asks for the path as the message's
    // prefix, also for errors found while decoding.
    EXPECT_EQ(error.rfind(bad, 0), 0u) << error;
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
}

TEST(RecordFileDisk, RefusesAFileOverTheSizeLimitBeforeReadingIt) {
    TempDir dir;
    const std::string path = dir.file("big.dat");
    // A sparse file: the size check must come from the file system, not from reading it all.
    ASSERT_TRUE(zw::writeFileAtomic(path, RecordFile::encode(sampleRecord()), nullptr));
    // Growing the file pads it with zeros after a valid record. A reader that went on to decode it
    // would complain about trailing bytes instead, so the full size in the message, 16 MiB plus
    // one, shows that the limit check came first.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(RecordFile::kMaxFileBytes + 1)), 0);
    std::string error;
    EXPECT_FALSE(RecordFile::read(path, &error));
    EXPECT_NE(error.find("16777217 bytes"), std::string::npos) << error;
}
