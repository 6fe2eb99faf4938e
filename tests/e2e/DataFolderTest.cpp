// Runs of the zedway program that meet in one data folder: one at a time, and what a run that
// was cut short left behind is cleared by the next.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/Files.h"
#include "engine/io/RecordBridge.h"
#include "engine/io/RecordFile.h"
#include "game/profile/Player.h"

extern char** environ;

namespace {

const std::string kAssets = std::string(ZEDWAY_E2E_DIR) + "/assets";

std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string scratchDir() {
    const std::string dir = testing::TempDir() + "zw_e2e_" + std::to_string(getpid()) + "_" +
                            testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

// zedway on the test assets and the data folder `data`; stdin and stdout are pipes of the test's
// (steps in with `--play -`, query answers out), stderr goes to `errFile`.
class GameRun {
public:
    GameRun(const std::string& data, const std::vector<std::string>& args, const std::string& errFile) {
        std::vector<std::string> argv = {ZEDWAY_EXE, "--assets-dir", kAssets, "--data-dir", data};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargv;
        for (std::string& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&fa, fd);
        if (posix_spawn(&pid_, cargv[0], &fa, nullptr, cargv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(in[0]);
        ::close(out[1]);
        in_ = ::fdopen(in[1], "w");
        out_ = ::fdopen(out[0], "r");
    }
    ~GameRun() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (in_) std::fclose(in_);
        if (out_) std::fclose(out_);
    }
    bool started() const { return pid_ > 0 && in_ && out_; }
    // Sends one step and reads the next line the run writes: the answer of a `query` step.
    std::string ask(const std::string& step) {
        std::fputs((step + "\n").c_str(), in_);
        std::fflush(in_);
        char buf[4096];
        return std::fgets(buf, sizeof buf, out_) ? std::string(buf) : std::string();
    }
    void kill(int signal) { ::kill(pid_, signal); }
    // The exit status, or -1 when a signal ended the run.
    int wait() {
        int status = 0;
        if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
};

struct Outcome {
    int status = -1;
    std::string err;
};

// A whole run, to its end.
Outcome runToEnd(const std::string& data, const std::vector<std::string>& args, const std::string& errFile) {
    GameRun r(data, args, errFile);
    if (!r.started()) return {};
    Outcome o;
    o.status = r.wait();
    o.err = readAll(errFile);
    return o;
}

// A progress file the tests can tell apart from any profile the game writes itself.
void writeProgress(const std::string& data, int money) {
    std::filesystem::create_directories(data);
    Player player(PlayerType::Default);
    player.MONEY = money;
    std::string error;
    ASSERT_TRUE(zw::RecordFile::write(data + "/progress.dat", zw::toRecord("Player", player), &error)) << error;
}

std::string hex(long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%lx", v);
    return buf;
}

pid_t goneProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// While one run plays on a data folder, a second one on it says so in one line and stops before
// it can save over the first one's progress; the folder is free again once the first run is
// gone, even killed.
TEST(DataFolder, ASecondRunOnTheSameFolderSaysSoAndLeavesTheProgressAlone) {
    const std::string dir = scratchDir(), data = dir + "/data";
    writeProgress(data, 12345);
    const std::string progress = readAll(data + "/progress.dat");
    std::ofstream(dir + "/save.json") << R"([{"wait": 2}, {"click": "SaveButton"}, {"wait": 2}])";

    GameRun first(data, {"--headless", "--scene", "LoadSaved", "--play", "-"}, dir + "/first.txt");
    ASSERT_TRUE(first.started());
    ASSERT_NE(first.ask(R"({"wait": 2})" "\n" R"({"query": {}})").find("LoadSaved"), std::string::npos)
        << "the first run did not get going: " << readAll(dir + "/first.txt");
    // A save of a run that was killed: only a run that holds the folder may clear it away.
    const std::string leftover = "progress.dat.tmp-" + hex(goneProcess()) + "-0";
    std::ofstream(data + "/" + leftover) << "half a save";

    // The developer profile it would save is not the one in the file.
    // Headless or in a window, before the window opens; the frame limit ends a windowed run that
    // got past the lock.
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "windowed");
        std::vector<std::string> args = {"--scene", "SaveDev", "--play", dir + "/save.json", "--frames", "60"};
        if (headless) args.insert(args.begin(), "--headless");
        const Outcome second = runToEnd(data, args, dir + "/second.txt");
        EXPECT_EQ(second.status, 1) << second.err;
        const std::vector<std::string> said = lines(second.err);
        ASSERT_EQ(said.size(), 1u) << second.err;
        EXPECT_EQ(said[0], "zedway: the game is already running with the data folder \"" + data +
                               "\"; close that one first, or give this run its own --data-dir");
        EXPECT_EQ(readAll(data + "/progress.dat"), progress) << "the second run saved over the first one's progress";
        EXPECT_TRUE(zw::fileExists(data + "/" + leftover));
    }

    first.kill(SIGKILL);
    EXPECT_EQ(first.wait(), -1);
    const Outcome third = runToEnd(data, {"--headless", "--scene", "SaveDev", "--play", dir + "/save.json"},
                                   dir + "/third.txt");
    EXPECT_EQ(third.status, 0) << third.err;
    EXPECT_NE(readAll(data + "/progress.dat"), progress) << "the third run had the folder and saved";
    EXPECT_FALSE(zw::fileExists(data + "/" + leftover));
}

// A run starting on a data folder removes the temp files that saves of gone processes left, and
// only those: a live process's, and the progress itself, stay.
TEST(DataFolder, TempFilesOfGoneRunsAreRemovedWhenTheGameStarts) {
    const std::string dir = scratchDir(), data = dir + "/data";
    writeProgress(data, 12345);
    const std::string progress = readAll(data + "/progress.dat");
    const std::string gone = "progress.dat.tmp-" + hex(goneProcess()) + "-3";
    const std::string goneProfile = "Ada.vqd.tmp-" + hex(goneProcess()) + "-0";
    const std::string live = "progress.dat.tmp-" + hex(::getpid()) + "-0"; // this test is alive
    for (const std::string& name : {gone, goneProfile, live}) std::ofstream(data + "/" + name) << "half a save";

    const Outcome o = runToEnd(data, {"--headless", "--scene", "LoadSaved", "--frames", "3"}, dir + "/err.txt");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_FALSE(zw::fileExists(data + "/" + gone));
    EXPECT_FALSE(zw::fileExists(data + "/" + goneProfile));
    EXPECT_TRUE(zw::fileExists(data + "/" + live));
    EXPECT_EQ(readAll(data + "/progress.dat"), progress);
    EXPECT_NE(o.err.find("removed \"" + gone + "\""), std::string::npos) << o.err;
}

} // namespace
