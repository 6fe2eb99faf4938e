// A throw-away assets folder for one test, removed when it goes out of scope.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace zwtest {

class TempAssets {
public:
    TempAssets() {
        // mkdtemp replaces the six X characters in place with a unique ending, so it needs a
        // writable string, and the folder's real name is known only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "zedway-scene-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        std::filesystem::create_directories(dir_ + "/scenes");
        std::filesystem::create_directories(dir_ + "/templates");
    }
    ~TempAssets() { std::filesystem::remove_all(dir_); }
    // A copy would share the folder, and whichever was destroyed first would delete it under the
    // other.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void write(const std::string& file, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + file).parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a load reads it. Writing the same file again replaces its content.
        std::ofstream(dir_ + "/" + file) << text;
    }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

} // namespace zwtest
