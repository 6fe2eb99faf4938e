// File helpers shared by the record files, the save code and the tools.
//
// Every function reports failure through its return value and, when `error` is not null, one
// readable line naming the path. Nothing here throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Utf8.h" // names from the disk are made UTF-8 with validUtf8

namespace zw {

// ---- reading and writing -------------------------------------------------------------------

// Reads the whole file into `out`. A file larger than `maxBytes` is refused before any of it is
// read, so a hostile or broken file cannot make us allocate its declared size. A folder, pipe or
// device under the name is refused at once (a pipe is never waited on).
bool readFile(const std::string& path, std::string& out, std::string* error,
              std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Replaces `path` with `bytes` so that a reader sees either the old file or the new one, never
// half of either: the bytes go to a temporary file of this call's own beside `path` (same folder,
// so the rename stays on one file system), are flushed to disk, and the temp file is renamed over
// `path`; then the folder is flushed too. Several processes may save the same file at once: the
// last rename wins whole. On any failure this call's temp file is removed and the old file is
// left as it was; temp files of other writers (or of a crash) are never touched here.
// The temp file is named `<name>.tmp-<pid>-<n>`, pid and n in hex.
bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string* error);
bool writeFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error);

// The process id in a writeFileAtomic temp file's name, or 0 for any other name.
int tempFileWriter(std::string_view name);
// Removes the temp files that saves killed before their rename left directly in `dir`: regular
// files with a temp file's name whose writer process is gone. This process's own and those of a
// live process (a save under way) stay. Call it while holding the folder (DataFolderLock), so no
// other run of the game can be about to use them. Returns the names removed, sorted.
std::vector<std::string> removeStaleTempFiles(const std::string& dir);

// Test hook: the next writeFileAtomic call writes at most `afterBytes` bytes of the temp file and
// then fails as a full disk would (even when the content is shorter). One-shot;
// clearWriteFailureForTesting() cancels a pending one.
void setWriteFailureForTesting(std::size_t afterBytes);
void clearWriteFailureForTesting();

// ---- folders -------------------------------------------------------------------------------

// True when `path` names an existing regular file (a folder of that name does not count).
bool fileExists(const std::string& path);
// Removes a regular file. True when a file was removed; false when there was none or it could
// not be removed (then `error` says why).
bool removeFile(const std::string& path, std::string* error = nullptr);
// Names (not paths) of the regular files directly in `dir` whose names end in `extension`
// (".vqd"; empty for every file), sorted bytewise. A missing folder gives an empty list.
std::vector<std::string> listFiles(const std::string& dir, std::string_view extension);

// ---- names that must stay inside a folder --------------------------------------------------
//
// Both refuse anything that could leave the folder it is joined to: '/' and '\\', ".", "..",
// NUL and other control characters. They differ only on the empty string:
//  - isPlainFileName: a whole file name, so "" is refused.
//  - isSafeBaseName: the part before a fixed extension ("" + ".vqd" gives the file ".vqd"),
//    so "" is allowed.
bool isPlainFileName(std::string_view name);
bool isSafeBaseName(std::string_view base);

// How much of a name an error line quotes.
inline constexpr std::size_t kMaxPrintableName = 80;

// `s` made safe to quote on one line of a terminal or a log, whatever bytes it holds: control
// characters, '"', '\\' and bytes that are not UTF-8 become \xNN, and past `max` bytes it is
// cut at a character boundary with "…".
std::string printableName(std::string_view s, std::size_t max = kMaxPrintableName);
// The same for a path at the start of an error line, which may be longer.
inline constexpr std::size_t kMaxPrintablePath = 240;
inline std::string printablePath(std::string_view path) { return printableName(path, kMaxPrintablePath); }

} // namespace zw
