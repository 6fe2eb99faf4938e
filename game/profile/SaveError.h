// Thrown when a profile file exists but cannot be read, or a profile cannot be written. It ends
// the start menu's current action at that point (nothing more is shown, marked or saved); the
// menu catches it around each action. The progress file never throws: it falls back instead.
#pragma once

#include <stdexcept>
#include <string>

class SaveError : public std::runtime_error {
public:
    explicit SaveError(const std::string& what) : std::runtime_error(what) {}
};
