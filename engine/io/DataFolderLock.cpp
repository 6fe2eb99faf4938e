#include "engine/io/DataFolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/io/Files.h"

namespace zw {

DataFolderLock::Outcome DataFolderLock::take(const std::string& dir, std::string* why) {
    release();
    if (why) why->clear();
#ifdef __EMSCRIPTEN__
    // The browser's file system has no locks between tabs; the page has asked the browser.
    (void)dir;
    if (EM_ASM_INT({ return Module.dataHeldElsewhere ? 1 : 0; })) return Outcome::HeldElsewhere;
    held_ = true;
    return Outcome::Held;
#else
    const std::string path = dir + "/" + kFileName;
    // Not inherited by programs we start (the link opener), which could outlive the game and
    // keep the folder locked.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd_ < 0) {
        const int err = errno;
        if (why && err != ENOENT && err != EACCES && err != EROFS && err != ENOTDIR)
            *why = "Data folder: cannot open the lock file \"" + printableName(path) + "\" (" + std::strerror(err) + ")";
        return Outcome::NotLocked;
    }
    int rc;
    do rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        held_ = true;
        return Outcome::Held;
    }
    const int err = errno;
    ::close(fd_);
    fd_ = -1;
    if (err == EWOULDBLOCK) return Outcome::HeldElsewhere;
    if (why)
        *why = "Data folder: cannot lock \"" + printableName(path) + "\" (" + std::strerror(err) +
               "), so another run on it would not be noticed";
    return Outcome::NotLocked;
#endif
}

void DataFolderLock::release() {
    // Closing the only descriptor of its open file drops the lock.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    held_ = false;
}

} // namespace zw
