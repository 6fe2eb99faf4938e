#include "engine/io/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Utf8.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace zw {

namespace {

constexpr std::size_t kNoFailure = std::numeric_limits<std::size_t>::max();
std::atomic<std::size_t> gFailAfter{kNoFailure};

void setError(std::string* error, const std::string& path, std::string_view what, int err = 0) {
    if (!error) return;
    *error = printablePath(path);
    *error += ": ";
    *error += what;
    if (err != 0) {
        *error += " (";
        *error += std::strerror(err);
        *error += ")";
    }
}

// Closes the descriptor on every path out of a function.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Returns the close() status so writers can see a late write error.
    int close() {
        int rc = 0;
        if (fd_ >= 0) rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// Writes everything, or with the test hook armed, at most `failAfter` bytes and then fails.
bool writeAll(int fd, const char* data, std::size_t size, std::size_t failAfter, int& err) {
    const std::size_t limit = std::min(size, failAfter);
    std::size_t done = 0;
    while (done < limit) {
        ssize_t n = ::write(fd, data + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (failAfter != kNoFailure) {
        err = ENOSPC;
        return false;
    }
    return true;
}

// Makes the rename itself durable; a failure here does not undo a save that already happened.
void syncFolderOf(const std::string& path) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    if (dir.empty()) dir = ".";
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.ok()) ::fsync(fd.get());
#ifdef __EMSCRIPTEN__
    // In a browser the data folder lives in memory and is copied to the page's storage only when
    // asked; the page does it (web/zedway-page.js), so a save outlasts a reload.
    EM_ASM({ if (Module.syncData) Module.syncData(); });
#endif
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "a special file";
}

// Creates a temporary file beside `path` under a name no other writer holds: the process id
// tells live processes apart, the counter tells this process's calls apart, and O_EXCL steps
// past a leftover of a dead process that had the same id. So two processes saving into one
// folder never truncate or rename each other's bytes. Created as the target would be (0644
// less the umask). -1 and errno on failure.
int createTempBeside(const std::string& path, std::string& tmp) {
    static std::atomic<std::uint64_t> calls{0};
    constexpr std::size_t kMaxNameLength = 255;
    constexpr std::size_t kMaxSuffixLength = 5 + 8 + 1 + 16; // ".tmp-" pid "-" counter, in hex
    const std::filesystem::path target(path);
    std::string name = target.filename().string();
    // A target name near the file system's limit would leave no room for the suffix.
    if (name.size() + kMaxSuffixLength > kMaxNameLength) name.resize(kMaxNameLength - kMaxSuffixLength);
    const std::string stem = (target.parent_path() / name).string();
    char suffix[kMaxSuffixLength + 1];
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::snprintf(suffix, sizeof suffix, ".tmp-%x-%llx", static_cast<unsigned>(::getpid()),
                      static_cast<unsigned long long>(calls.fetch_add(1)));
        tmp = stem + suffix;
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool hasUnsafeChar(std::string_view s) {
    for (char c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return true;
    }
    return false;
}

} // namespace

bool readFile(const std::string& path, std::string& out, std::string* error, std::size_t maxBytes) {
    out.clear();
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come; the type check
    // below then refuses it. Reads of a regular file ignore the flag.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.ok()) {
        setError(error, path, "cannot open", errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        setError(error, path, "cannot stat", errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(error, path, std::string("cannot read ") + kindOf(st.st_mode) + ", expected a regular file");
        return false;
    }
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        setError(error, path, "file is " + std::to_string(st.st_size) + " bytes, more than the " +
                                  std::to_string(maxBytes) + " allowed");
        return false;
    }
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::read(fd.get(), out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            setError(error, path, "read failed", errno);
            out.clear();
            return false;
        }
        if (n == 0) break; // shrank while we read: keep what is there
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    // Appended to while we read: the size check no longer holds, so refuse rather than guess.
    char extra;
    if (::read(fd.get(), &extra, 1) > 0) {
        setError(error, path, "file changed while being read");
        out.clear();
        return false;
    }
    return true;
}

bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    const std::size_t failAfter = gFailAfter.exchange(kNoFailure);
    std::string tmp;
    Fd fd(createTempBeside(path, tmp));
    if (!fd.ok()) {
        setError(error, tmp, "cannot create", errno);
        return false;
    }
    int err = 0;
    bool ok = writeAll(fd.get(), bytes.data(), bytes.size(), failAfter, err);
    const char* stage = "write failed";
    if (ok && ::fsync(fd.get()) != 0) {
        ok = false;
        err = errno;
        stage = "flush to disk failed";
    }
    if (fd.close() != 0 && ok) {
        ok = false;
        err = errno;
        stage = "close failed";
    }
#ifdef __EMSCRIPTEN__
    // The browser's in-memory file system keeps a file that a rename replaced findable under its
    // name, so it comes back once the new one is removed. Nothing reaches the page's storage
    // before the save is complete (syncFolderOf), so taking the old one away first loses nothing.
    if (ok) ::unlink(path.c_str());
#endif
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
        stage = "cannot replace the old file";
    }
    if (!ok) {
        ::unlink(tmp.c_str()); // the name was created by this call: no one else's file
        setError(error, path, stage, err);
        return false;
    }
    syncFolderOf(path);
    return true;
}

bool writeFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
    return writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                           error);
}

int tempFileWriter(std::string_view name) {
    // As createTempBeside writes it: something, ".tmp-", 1-8 hex digits, "-", 1-16 hex digits.
    const auto isHex = [](std::string_view s, std::size_t maxDigits) {
        return !s.empty() && s.size() <= maxDigits &&
               std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    };
    const std::size_t at = name.rfind(".tmp-");
    if (at == std::string_view::npos || at == 0) return 0;
    const std::string_view rest = name.substr(at + 5);
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return 0;
    const std::string_view pid = rest.substr(0, dash), counter = rest.substr(dash + 1);
    if (!isHex(pid, 8) || !isHex(counter, 16)) return 0;
    const unsigned long value = std::stoul(std::string(pid), nullptr, 16);
    // No process has an id past INT_MAX, and kill() would read a negative one as a process group.
    if (value == 0 || value > static_cast<unsigned long>(std::numeric_limits<int>::max())) return 0;
    return static_cast<int>(value);
}

std::vector<std::string> removeStaleTempFiles(const std::string& dir) {
    std::vector<std::string> removed;
    const int self = static_cast<int>(::getpid());
    for (const std::string& name : listFiles(dir, "")) {
        const int writer = tempFileWriter(name);
        if (writer == 0 || writer == self) continue;
        // EPERM: alive, only not ours to signal.
        if (::kill(static_cast<pid_t>(writer), 0) == 0 || errno != ESRCH) continue;
        const std::string path = dir + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) removed.push_back(name);
    }
    return removed;
}

void setWriteFailureForTesting(std::size_t afterBytes) { gFailAfter = afterBytes; }
void clearWriteFailureForTesting() { gFailAfter = kNoFailure; }

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool removeFile(const std::string& path, std::string* error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        setError(error, path, "no such file", errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        setError(error, path, "is a folder, not a file");
        return false;
    }
    if (::unlink(path.c_str()) != 0) {
        setError(error, path, "cannot remove", errno);
        return false;
    }
    syncFolderOf(path); // a removed profile stays removed, as a save stays saved
    return true;
}

std::vector<std::string> listFiles(const std::string& dir, std::string_view extension) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (name.size() >= extension.size() &&
            std::string_view(name).substr(name.size() - extension.size()) == extension)
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool isPlainFileName(std::string_view name) { return !name.empty() && isSafeBaseName(name); }

bool isSafeBaseName(std::string_view base) {
    if (base == "." || base == "..") return false;
    return !hasUnsafeChar(base);
}

std::string printableName(std::string_view s, std::size_t max) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto u = static_cast<unsigned char>(s[i]);
        const std::size_t n = utf8SequenceAt(s, i);
        // Whole characters only: a cut never splits one, and an escape is never half shown.
        const bool escaped = n == 0 || (n == 1 && (u < 0x20 || u == 0x7F || u == '"' || u == '\\'));
        // U+0080..U+009F: the C1 controls, which some terminals obey too.
        const bool c1 = n == 2 && u == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
        if (c1) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned char>(s[i + 1]));
            if (out.size() + 6 > max) {
                out += "\u2026";
                break;
            }
            out += buf;
            i += 2;
            continue;
        }
        const std::size_t shown = escaped ? 4 : n;
        if (out.size() + shown > max) {
            out += "\u2026";
            break;
        }
        if (escaped) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
            ++i;
        } else {
            out.append(s, i, n);
            i += n;
        }
    }
    return out;
}

} // namespace zw
