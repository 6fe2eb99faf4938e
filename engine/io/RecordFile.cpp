/*
 * Converts a Record to bytes and back, and moves those bytes to and from disk. Saving runs
 * validate, then encode, then an atomic file write; loading reads a size-capped file and passes it
 * to decode. encode checks no limits itself and relies on validate having run. Decoding goes
 * through a Reader that keeps its first failure, so each step can simply return when a read gives
 * false.
 */
#include "engine/io/RecordFile.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <unordered_set>

#include "engine/io/Files.h"

namespace zw::RecordFile {

namespace {

constexpr std::uint8_t kMagic[4] = {'Z', 'W', 'R', 'C'};
// These numbers are stored in files, so changing one breaks existing saves. A new kind needs its
// own number plus a branch in both encode and readValue.
constexpr std::uint8_t kTagBool = 1, kTagInt = 2, kTagFloat = 3, kTagString = 4;
// Smallest possible field: empty name (4), tag (1), bool (1). Bounds a reserve() by the input.
constexpr std::size_t kMinFieldBytes = 6;

// Appends to a vector the caller owns. Integers are split by shifting, low byte first, so the
// output does not depend on the byte order of the machine.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
    void u8(std::uint8_t v) { out_.push_back(v); }
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        // The cast keeps the lowest eight bits after each shift: 0x01020304 is written as 04 03 02
        // 01.
        for (int shift = 0; shift < 32; shift += 8) u8(static_cast<std::uint8_t>(v >> shift));
    }
    void bytes(std::string_view s) {
        // Narrowing to 32 bits loses nothing for lengths within the limits that validate enforces.
        u32(static_cast<std::uint32_t>(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }

private:
    std::vector<std::uint8_t>& out_;
};

// Reads from a buffer it never steps outside of; each failure records what was being read and
// where, and every later read fails too.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size, std::string* error)
        : data_(data), size_(size), error_(error) {}

    bool failed() const { return failed_; }
    // Cannot wrap below zero, because pos_ moves only after need has confirmed that the bytes are
    // there.
    std::size_t remaining() const { return size_ - pos_; }
    std::size_t offset() const { return pos_; }

    bool fail(const std::string& message) {
        // Only the first message is kept. The position is where the reader stands now: the start
        // of a truncated number, but just past a value that was read and then rejected.
        if (!failed_ && error_) *error_ = message + " at byte " + std::to_string(pos_);
        failed_ = true;
        return false;
    }

    bool need(std::size_t n, const char* what) {
        if (failed_) return false;
        // Compares with what is left instead of adding n to pos_, a sum that could overflow for a
        // huge n.
        if (n > remaining())
            return fail(std::string("truncated record: ") + what + " needs " + std::to_string(n) +
                        " bytes, " + std::to_string(remaining()) + " left");
        return true;
    }

    bool u8(std::uint8_t& v, const char* what) {
        if (!need(1, what)) return false;
        v = data_[pos_++];
        return true;
    }
    bool u16(std::uint16_t& v, const char* what) {
        if (!need(2, what)) return false;
        v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool u32(std::uint32_t& v, const char* what) {
        if (!need(4, what)) return false;
        // Each byte is widened to unsigned before shifting; as a plain int, a top byte of 0x80 or
        // more would be shifted into the sign bit.
        v = static_cast<std::uint32_t>(data_[pos_]) | (static_cast<std::uint32_t>(data_[pos_ + 1]) << 8) |
            (static_cast<std::uint32_t>(data_[pos_ + 2]) << 16) | (static_cast<std::uint32_t>(data_[pos_ + 3]) << 24);
        pos_ += 4;
        return true;
    }
    // A length-prefixed byte string; the length is checked against `limit` and the buffer before
    // any copy. The view points into the input.
    bool bytes(std::string_view& out, std::size_t limit, const char* what) {
        std::uint32_t len = 0;
        if (!u32(len, what)) return false;
        // The limit is tested before the remaining size, so an oversized length is reported as
        // such even when the buffer is also too short.
        if (len > limit)
            return fail(std::string(what) + " is " + std::to_string(len) + " bytes, more than the " +
                        std::to_string(limit) + " allowed");
        if (!need(len, what)) return false;
        out = std::string_view(reinterpret_cast<const char*>(data_ + pos_), len);
        pos_ += len;
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::string* error_;
    bool failed_ = false;
};

// Reads the value that follows a tag. On false the reason is already in the reader and `out` is
// unchanged.
bool readValue(Reader& in, std::uint8_t tag, RecordValue& out) {
    switch (tag) {
    case kTagBool: {
        std::uint8_t b = 0;
        if (!in.u8(b, "bool value")) return false;
        if (b > 1) return in.fail("bool value is " + std::to_string(b) + ", not 0 or 1");
        // The comparison yields a real bool, which selects the variant's bool alternative;
        // assigning the byte itself would not.
        out = (b == 1);
        return true;
    }
    case kTagInt: {
        std::uint32_t u = 0;
        if (!in.u32(u, "int32 value")) return false;
        out = static_cast<std::int32_t>(u); // two's complement, defined since C++20
        return true;
    }
    case kTagFloat: {
        std::uint32_t u = 0;
        if (!in.u32(u, "float value")) return false;
        // Copies the bit pattern instead of converting the number, the exact reverse of what
        // encode does.
        out = std::bit_cast<float>(u);
        return true;
    }
    case kTagString: {
        std::string_view s;
        if (!in.bytes(s, kMaxStringBytes, "string value")) return false;
        // Makes an owned copy, since the view is only good while the input buffer lives.
        out = std::string(s);
        return true;
    }
    default:
        return in.fail("unknown type tag " + std::to_string(tag));
    }
}

} // namespace

bool validate(const Record& record, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = "record " + record.className() + ": " + message;
        return false;
    };
    // Limits are inclusive, as in decode: a 256-byte name passes and a 257-byte one is refused on
    // both sides.
    if (record.className().size() > kMaxNameBytes) return fail("class name longer than 256 bytes");
    if (record.fields().size() > kMaxFields) return fail("more than 4096 fields");
    for (const Record::Field& f : record.fields()) {
        if (f.name.size() > kMaxNameBytes) return fail("field name longer than 256 bytes");
        if (const auto* s = std::get_if<std::string>(&f.value); s && s->size() > kMaxStringBytes)
            return fail("field \"" + f.name + "\" holds a string longer than 1 MiB");
    }
    return true;
}

std::vector<std::uint8_t> encode(const Record& record) {
    std::vector<std::uint8_t> out;
    Writer w(out);
    for (std::uint8_t m : kMagic) w.u8(m);
    w.u16(kVersion);
    w.bytes(record.className());
    w.u32(static_cast<std::uint32_t>(record.fields().size()));
    for (const Record::Field& f : record.fields()) {
        w.bytes(f.name);
        // Visiting the held alternative keeps tag and value in step. An int32 field "hp" of 5
        // takes 11 bytes: length 02 00 00 00, the two letters, tag 02, then 05 00 00 00. The
        // branches are `if constexpr` because each must compile only for its own type; a string,
        // for one, cannot be bit-cast to 32 bits.
        std::visit(
            [&w](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                    w.u8(kTagBool);
                    w.u8(v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    w.u8(kTagInt);
                    w.u32(static_cast<std::uint32_t>(v));
                } else if constexpr (std::is_same_v<T, float>) {
                    w.u8(kTagFloat);
                    w.u32(std::bit_cast<std::uint32_t>(v));
                } else {
                    w.u8(kTagString);
                    w.bytes(v);
                }
            },
            f.value);
    }
    return out;
}

std::optional<Record> decode(const std::uint8_t* data, std::size_t size, std::string* error) {
    // A null pointer is treated as an empty buffer, so the check below reports truncation instead
    // of reading through it.
    if (!data) size = 0;
    Reader in(data, size, error);
    // Asking for all four bytes here is what lets the loop below ignore the result of each u8.
    if (!in.need(4, "magic")) return std::nullopt;
    std::uint8_t magic[4] = {};
    for (std::uint8_t& m : magic) in.u8(m, "magic");
    if (!std::equal(std::begin(magic), std::end(magic), std::begin(kMagic))) {
        in.fail("not a record file (wrong magic)");
        return std::nullopt;
    }
    std::uint16_t version = 0;
    if (!in.u16(version, "format version")) return std::nullopt;
    // Checked before anything else is parsed, since the layout that follows is only known for this
    // version.
    if (version != kVersion) {
        in.fail("unknown record format version " + std::to_string(version));
        return std::nullopt;
    }
    std::string_view className;
    if (!in.bytes(className, kMaxNameBytes, "class name")) return std::nullopt;
    std::uint32_t count = 0;
    if (!in.u32(count, "field count")) return std::nullopt;
    if (count > kMaxFields) {
        in.fail("field count " + std::to_string(count) + " is more than the 4096 allowed");
        return std::nullopt;
    }

    Record record{std::string(className)};
    std::unordered_set<std::string_view> seen; // views into `data`, which outlives this call
    // The claimed count alone cannot force a big table: with 60 bytes left, at most 60 / 6 = 10
    // entries are reserved, even if the count says 4096.
    seen.reserve(std::min<std::size_t>(count, in.remaining() / kMinFieldBytes));
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view name;
        if (!in.bytes(name, kMaxNameBytes, "field name")) return std::nullopt;
        // Has to be caught before set, which would quietly replace the earlier value and leave
        // fewer fields than the count.
        if (!seen.insert(name).second) {
            in.fail("field \"" + std::string(name) + "\" appears twice");
            return std::nullopt;
        }
        std::uint8_t tag = 0;
        if (!in.u8(tag, "type tag")) return std::nullopt;
        RecordValue value;
        if (!readValue(in, tag, value)) return std::nullopt;
        record.set(name, std::move(value));
    }
    // The fields must use up the input exactly, so a count that is too low shows up here as
    // leftover bytes.
    if (in.remaining() != 0) {
        in.fail(std::to_string(in.remaining()) + " unexpected bytes after the last field");
        return std::nullopt;
    }
    return record;
}

bool write(const std::string& path, const Record& record, std::string* error) {
    std::string why;
    // Runs before any file work, so a refused record leaves whatever is at `path` untouched.
    if (!validate(record, &why)) {
        if (error) *error = path + ": " + why;
        return false;
    }
    return writeFileAtomic(path, encode(record), error);
}

std::optional<Record> read(const std::string& path, std::string* error) {
    std::string bytes;
    if (!readFile(path, bytes, error, kMaxFileBytes)) return std::nullopt;
    // decode knows nothing of the path, so its message is collected here and prefixed afterwards.
    std::string why;
    auto record = decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &why);
    if (!record && error) *error = path + ": " + why;
    return record;
}

// The `zw::` qualifier is required: without it the name would resolve to this function and recurse
// without end.
void setWriteFailureForTesting(std::size_t afterBytes) { zw::setWriteFailureForTesting(afterBytes); }

} // namespace zw::RecordFile

