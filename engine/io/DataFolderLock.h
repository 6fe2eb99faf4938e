// DataFolderLock: one game run per data folder at a time.
//
// Each run saves its whole snapshot, so two runs on one folder silently throw away each other's
// progress. The lock is advisory: an exclusive flock() on a lock file in the folder, held as long
// as the object lives. The kernel drops it when the process ends however it ends, so a crashed or
// killed run never leaves the folder locked. The lock file itself stays (removing it would let a
// third run lock a new file while a second still holds the old one).
//
// In a browser the data folder is the page's, shared by every tab of the site: the page asks for
// a Web Lock before the game starts (web/zedway-page.js) and take() reads its answer.
#pragma once

#include <string>

namespace zw {

class DataFolderLock {
public:
    // The lock file's name inside the data folder.
    static constexpr const char* kFileName = "zedway.lock";

    enum class Outcome {
        Held,          // this object holds the folder
        HeldElsewhere, // another run (another process, another tab) holds it
        NotLocked,     // the folder could not be locked at all (no folder, no locks on its file system)
    };

    DataFolderLock() = default;
    ~DataFolderLock() { release(); }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Tries once, without waiting. Taking a second folder releases the first. On NotLocked, `why`
    // (when not null) gets one line naming the folder, or stays empty when the folder itself is
    // missing or unwritable, which the data folder's own check reports.
    Outcome take(const std::string& dir, std::string* why = nullptr);
    bool held() const { return held_; }
    void release();

private:
    int fd_ = -1;
    bool held_ = false;
};

} // namespace zw
