#include "engine/io/DataFolderLock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"

namespace {

using zw::DataFolderLock;
using Outcome = DataFolderLock::Outcome;

// Two holders in one process open the lock file separately, as two processes would.
TEST(DataFolderLock, OneHolderAtATimeUntilItLetsGo) {
    TempDir dir, other;
    DataFolderLock first;
    auto second = std::make_unique<DataFolderLock>();
    ASSERT_EQ(first.take(dir.path()), Outcome::Held);
    EXPECT_TRUE(first.held());
    EXPECT_EQ(second->take(dir.path()), Outcome::HeldElsewhere);
    EXPECT_FALSE(second->held());
    EXPECT_EQ(second->take(other.path()), Outcome::Held) << "another folder is not locked by the first";

    first.release();
    EXPECT_FALSE(first.held());
    EXPECT_EQ(second->take(dir.path()), Outcome::Held) << "taking this folder let go of the other one";
    EXPECT_EQ(first.take(other.path()), Outcome::Held);
    EXPECT_EQ(first.take(dir.path()), Outcome::HeldElsewhere);
    second.reset(); // the end of a run
    EXPECT_EQ(first.take(dir.path()), Outcome::Held) << "a holder that is gone no longer holds it";
}

// A process that holds the folder and then dies without letting go (killed, crashed) leaves it
// free: the kernel drops the lock with the process.
TEST(DataFolderLock, AKilledHolderLeavesTheFolderFree) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        DataFolderLock lock;
        const char said = lock.take(dir.path()) == Outcome::Held ? 'y' : 'n';
        if (::write(ready[1], &said, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(said, 'y');

    DataFolderLock mine;
    EXPECT_EQ(mine.take(dir.path()), Outcome::HeldElsewhere);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(mine.take(dir.path()), Outcome::Held);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file(DataFolderLock::kFileName)));
}

// A folder that cannot be locked is no reason to stop: the run goes on unlocked. A missing or
// unwritable folder is the data folder check's to report; anything else gets its own line.
TEST(DataFolderLock, AFolderThatCannotBeLockedSaysWhyOrLeavesItToTheFolderCheck) {
    TempDir dir;
    std::filesystem::create_directory(dir.file(DataFolderLock::kFileName)); // a folder in the way
    struct Case { std::string folder; bool says; };
    const Case cases[] = {{dir.file("missing"), false}, {dir.path(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        DataFolderLock lock;
        std::string why = "stale";
        EXPECT_EQ(lock.take(c.folder, &why), Outcome::NotLocked);
        EXPECT_FALSE(lock.held());
        if (c.says)
            EXPECT_NE(why.find(dir.file(DataFolderLock::kFileName)), std::string::npos) << why;
        else
            EXPECT_EQ(why, "");
    }
}

} // namespace
