// Running the built zedway program from a test: a scratch folder per test, the program with
// the test assets (or the real ones), its exit status and its error lines.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

inline const std::string kDir = ZEDWAY_E2E_DIR;

struct Outcome {
    int status = -1;
    std::vector<std::string> errLines; // stderr, line by line
    std::string err;
};

inline std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A folder of this test's own: ctest runs the tests side by side.
inline std::string scratchDir() {
    const std::string dir = testing::TempDir() + "zw_e2e_" + std::to_string(getpid()) + "_" +
                            testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
    return dir;
}

// zedway with the test assets (or another assets folder), a scratch data folder and `args`.
// `envPrefix` goes in front of the command, e.g. "env -u DISPLAY".
inline Outcome run(const std::vector<std::string>& args, const std::string& assetsDir = kDir + "/assets",
            const std::string& envPrefix = "") {
    const std::string scratch = scratchDir();
    std::string cmd = envPrefix + quote(ZEDWAY_EXE) + " --assets-dir " + quote(assetsDir) + " --data-dir " +
                      quote(scratch + "/data");
    for (const std::string& a : args) cmd += " " + quote(a);
    const std::string errFile = scratch + "/stderr.txt";
    cmd += " >/dev/null 2>" + quote(errFile);
    const int raw = std::system(cmd.c_str());
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.err = readAll(errFile);
    std::istringstream lines(o.err);
    for (std::string l; std::getline(lines, l);)
        if (!l.empty()) o.errLines.push_back(l);
    return o;
}

inline std::string script(const char* name) { return kDir + "/scripts/" + name; }

} // namespace e2e
