#include "engine/io/Files.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/io/RecordFile.h"
#include "TempDir.h"

namespace {

// ---- reading what is not a regular file --------------------------------------------------------

// A pipe where a save should be must come back as an error at once: a read that waited for a
// writer would hang the game at its first load.
TEST(FilesRead, APipeIsRefusedWithoutWaitingForAWriter) {
    TempDir dir;
    const std::string path = dir.file("progress.dat");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);

    auto read = std::async(std::launch::async, [&] {
        std::string bytes, error;
        const bool ok = zw::readFile(path, bytes, &error);
        return std::make_pair(ok, error);
    });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let the stuck open() go so the test can end, then fail.
        const int unblock = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        read.wait();
        if (unblock >= 0) ::close(unblock);
        FAIL() << "readFile waited on the pipe for a writer";
    }
    const auto [ok, error] = read.get();
    EXPECT_FALSE(ok);
    EXPECT_EQ(error.rfind(path, 0), 0u) << error;
    EXPECT_NE(error.find("pipe"), std::string::npos) << error;

    std::string recordError;
    EXPECT_FALSE(zw::RecordFile::read(path, &recordError));
    EXPECT_EQ(recordError.rfind(path, 0), 0u) << recordError;
}

TEST(FilesRead, AFolderIsRefusedByName) {
    TempDir dir;
    const std::string path = dir.file("progress.dat");
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    std::string bytes, error;
    EXPECT_FALSE(zw::readFile(path, bytes, &error));
    EXPECT_EQ(error.rfind(path, 0), 0u) << error;
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

// ---- concurrent saves ----------------------------------------------------------------------

// What writer `w` writes on its round `r`: a header naming both, then a body whose length and
// bytes depend on them, so any mix of two writes or any cut-off write is told apart.
std::string content(int w, int r) {
    std::string s = "writer " + std::to_string(w) + " round " + std::to_string(r) + "\n";
    const std::size_t body = 2000 + 997 * static_cast<std::size_t>(w) + 31 * static_cast<std::size_t>(r);
    for (std::size_t i = 0; i < body; ++i) s += static_cast<char>('a' + (i * 7 + static_cast<std::size_t>(w + r)) % 26);
    return s;
}

// True when `bytes` is exactly one of the writes of `content`.
bool isOneWholeWrite(const std::string& bytes, int writers, int rounds) {
    int w = -1, r = -1;
    if (std::sscanf(bytes.c_str(), "writer %d round %d", &w, &r) != 2) return false;
    if (w < 0 || w >= writers || r < 0 || r >= rounds) return false;
    return bytes == content(w, r);
}

// Several processes saving the same file at once, as two copies of the game sharing one data
// folder would. Each save replaces the file with one whole write; a reader in between never
// sees an empty, cut-off or mixed file, and no temporary file stays behind.
TEST(FilesWrite, ConcurrentSavesFromSeveralProcessesEachLandWhole) {
    TempDir dir;
    const std::string path = dir.file("progress.dat");
    constexpr int kWriters = 6, kRounds = 60;

    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            for (int r = 0; r < kRounds; ++r)
                if (!zw::writeFileAtomic(path, content(w, r), nullptr)) ++failures;
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }

    // Read while they write: every read that finds the file finds one whole save.
    int reads = 0, bad = 0, running = kWriters;
    std::string firstBad;
    while (running > 0) {
        std::string bytes;
        if (zw::readFile(path, bytes, nullptr)) {
            ++reads;
            if (!isOneWholeWrite(bytes, kWriters, kRounds) && bad++ == 0)
                firstBad = bytes.substr(0, 40) + " (" + std::to_string(bytes.size()) + " bytes)";
        }
        for (pid_t& pid : children) {
            int status = 0;
            if (pid <= 0 || ::waitpid(pid, &status, WNOHANG) != pid) continue;
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's save failed";
            pid = 0;
            --running;
        }
    }
    EXPECT_EQ(bad, 0) << bad << " of " << reads << " reads found a broken file, first: " << firstBad;

    std::string last;
    ASSERT_TRUE(zw::readFile(path, last, nullptr));
    EXPECT_TRUE(isOneWholeWrite(last, kWriters, kRounds)) << last.substr(0, 40) << " (" << last.size() << " bytes)";
    EXPECT_EQ(zw::listFiles(dir.path(), ""), std::vector<std::string>{"progress.dat"}) << "temporary files left";
}

// A file name at the file system's length limit still leaves room for the temporary name.
TEST(FilesWrite, ANameAtTheLengthLimitStillSaves) {
    TempDir dir;
    const std::string name = std::string(251, 'n') + ".dat";
    const std::string path = dir.file(name);
    std::string error;
    ASSERT_TRUE(zw::writeFileAtomic(path, std::string_view("saved"), &error)) << error;
    std::string back;
    ASSERT_TRUE(zw::readFile(path, back, &error)) << error;
    EXPECT_EQ(back, "saved");
    EXPECT_EQ(zw::listFiles(dir.path(), ""), std::vector<std::string>{name});
}

// ---- temp files left by saves that were cut short -------------------------------------------

// A process that was gone before the test looked, by its id.
pid_t deadProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

std::string hex(long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%lx", v);
    return buf;
}

// A save killed halfway (here by the file-size limit, whose signal ends the process as a crash
// would) leaves its temp file beside the old save; opening the folder afterwards removes it and
// the old save is untouched. Also for a name at the length limit, whose temp name is cut short.
TEST(FilesStaleTemps, ASaveKilledHalfwayLeavesATempFileThatIsRemovedLater) {
    for (const std::string& name : {std::string("progress.dat"), std::string(251, 'n') + ".dat"}) {
        SCOPED_TRACE(name.substr(0, 20));
        TempDir dir;
        const std::string path = dir.file(name);
        ASSERT_TRUE(zw::writeFileAtomic(path, std::string_view("the old save"), nullptr));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit size{1000, 1000}, core{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &size);
            ::setrlimit(RLIMIT_CORE, &core);
            std::signal(SIGXFSZ, SIG_DFL);
            zw::writeFileAtomic(path, std::string(5000, 'x'), nullptr);
            ::_exit(0); // not reached: the write past the limit ends the process
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;

        const std::vector<std::string> before = zw::listFiles(dir.path(), "");
        ASSERT_EQ(before.size(), 2u);
        const std::string& temp = before[0] == name ? before[1] : before[0];
        EXPECT_EQ(zw::tempFileWriter(temp), child) << temp;

        EXPECT_EQ(zw::removeStaleTempFiles(dir.path()), std::vector<std::string>{temp});
        EXPECT_EQ(zw::listFiles(dir.path(), ""), std::vector<std::string>{name});
        std::string kept;
        ASSERT_TRUE(zw::readFile(path, kept, nullptr));
        EXPECT_EQ(kept, "the old save");
    }
}

// Only temp files of processes that are gone go; a live process may be saving through its own
// right now, and anything not named like a temp file is someone's data.
TEST(FilesStaleTemps, OnlyTempFilesOfGoneProcessesAreRemoved) {
    TempDir dir;
    int hold[2];
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t live = ::fork();
    ASSERT_GE(live, 0);
    if (live == 0) {
        ::close(hold[1]);
        char c;
        while (::read(hold[0], &c, 1) > 0) {}
        ::_exit(0);
    }
    ::close(hold[0]);
    const std::string dead = hex(deadProcess()), self = hex(::getpid()), alive = hex(live);

    struct Case { std::string name; bool removed; };
    const std::vector<Case> cases = {
        {"progress.dat.tmp-" + dead + "-0", true},
        {"Ada.vqd.tmp-" + dead + "-1f", true},
        {"progress.dat.tmp-" + alive + "-0", false},  // a live process's save under way
        {"progress.dat.tmp-" + self + "-2", false},   // this process's own
        {"progress.dat", false},
        {"progress.dat.tmp", false},
        {"progress.dat.tmp-" + dead + "-", false},
        {"progress.dat.tmp-" + dead + "-0.bak", false},
        {"progress.dat.tmp-" + dead + "-x", false},
        {".tmp-" + dead + "-0", false},
        {"progress.dat.tmp-ffffffff-0", false},       // no process id: a process group to kill()
        {"progress.dat.tmp-0-0", false},
    };
    for (const Case& c : cases) ASSERT_TRUE(zw::writeFileAtomic(dir.file(c.name), std::string_view("x"), nullptr));
    // Not regular files: never removed, and a link's target never touched.
    TempDir outside;
    ASSERT_TRUE(zw::writeFileAtomic(outside.file("target"), std::string_view("elsewhere"), nullptr));
    ASSERT_EQ(::symlink(outside.file("target").c_str(), dir.file("link.dat.tmp-" + dead + "-0").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file("folder.dat.tmp-" + dead + "-0").c_str(), 0755), 0);

    std::vector<std::string> expected;
    for (const Case& c : cases)
        if (c.removed) expected.push_back(c.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(zw::removeStaleTempFiles(dir.path()), expected);
    for (const Case& c : cases) EXPECT_EQ(zw::fileExists(dir.file(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(zw::fileExists(outside.file("target")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.dat.tmp-" + dead + "-0")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.dat.tmp-" + dead + "-0")));

    // Once the writer is gone its temp file is stale too.
    ::close(hold[1]);
    ASSERT_EQ(::waitpid(live, nullptr, 0), live);
    EXPECT_EQ(zw::removeStaleTempFiles(dir.path()), std::vector<std::string>{"progress.dat.tmp-" + alive + "-0"});
}

} // namespace

// ---- quoting names in messages ---------------------------------------------------------------

namespace {

// Whatever a name holds, the quote is one short line with nothing a terminal would obey.
TEST(PrintableName, EscapesWhatATerminalWouldObeyAndCutsLongNames) {
    struct Case {
        const char* label;
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"plain", "Level_1", "Level_1"},
        {"accents kept", "Z\xC3\xBCrich", "Z\xC3\xBCrich"},
        {"an escape sequence", "\x1B[2J", "\\x1B[2J"},
        {"a newline", "a\nb", "a\\x0Ab"},
        {"quotes and backslashes", "a\"b\\c", "a\\x22b\\x5Cc"},
        {"a byte that is not UTF-8", "A\xFFn", "A\\xFFn"},
        {"a C1 control", "x\xC2\x9B" "2J", "x\\u009B2J"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(zw::printableName(c.in), c.out);
    }
    const std::string cut = zw::printableName(std::string(100000, 'a'));
    EXPECT_EQ(cut, std::string(zw::kMaxPrintableName, 'a') + "\u2026");
    // A cut never splits a character or an escape.
    const std::string euros = zw::printableName(std::string(30, 'x') + std::string(40, '\n') + "\xE2\x82\xAC\xE2\x82\xAC", 37);
    EXPECT_EQ(euros, std::string(30, 'x') + "\\x0A\u2026");
    EXPECT_EQ(zw::printableName("ab\xE2\x82\xAC", 4), "ab\u2026");
}

} // namespace
