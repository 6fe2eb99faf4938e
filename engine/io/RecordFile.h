// RecordFile: one Record as a small self-describing binary file.
//
// Layout, little-endian throughout:
//   "ZWRC"  u16 version (1)  u32 class-name length + bytes  u32 field count
//   per field: u32 name length + bytes, u8 tag, value
//     tag 1 bool   u8 0 or 1
//     tag 2 int32  4 bytes
//     tag 3 float  4 bytes, the IEEE-754 bits
//     tag 4 string u32 length + bytes
// and nothing after the last field.
//
// Reading trusts nothing: every length is checked against the bytes that remain and against the
// limits below before anything is allocated, so a damaged save gives an error message, never a
// crash or a huge allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Record.h"
#include "engine/io/RecordBridge.h"

namespace zw::RecordFile {

inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kMaxNameBytes = 256;               // class and field names
inline constexpr std::size_t kMaxStringBytes = 1024 * 1024;     // one string value
inline constexpr std::size_t kMaxFields = 4096;
inline constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;  // checked before reading

// Whether `record` can be written and read back: names and strings within the limits, no more
// fields than allowed. write() refuses records that fail this, so a save is never unreadable.
bool validate(const Record& record, std::string* error);

std::vector<std::uint8_t> encode(const Record& record);
// Nullopt and a message on any malformed input: truncation, wrong magic, unknown version, bad
// type tag or bool byte, a length past the end or over a limit, a repeated field name, trailing
// bytes.
std::optional<Record> decode(const std::uint8_t* data, std::size_t size, std::string* error);

// Atomic: the old file stays intact unless the new one was written completely (see
// writeFileAtomic in Files.h).
bool write(const std::string& path, const Record& record, std::string* error);
// Messages start with the path.
std::optional<Record> read(const std::string& path, std::string* error);

// Test hook: the next write fails after `afterBytes` bytes reach the temp file.
void setWriteFailureForTesting(std::size_t afterBytes);

} // namespace zw::RecordFile
