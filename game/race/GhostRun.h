// The ghost of a level's best run: the car's pose, and its front wheels' turn, at each frame of
// the race, with the money and progress the run earned. Kept in <data dir>/ghosts/<Level>.ghost
// as a compact little-endian file written atomically; a damaged or foreign file reads as
// nothing, with a reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

struct GhostFrame {
    float time = 0; // seconds of race time since the car was let go
    zw::Vec3 position;
    zw::Quat rotation;
    float steer = 0; // degrees the front wheels are turned
};

struct GhostRun {
    std::string level;      // the level scene's name
    std::int32_t money = 0; // what the run earned
    float progress = 0;     // percent of the track it covered
    std::vector<GhostFrame> frames;

    // Better than `other` for keeping: more money, or as much money and farther.
    bool beats(const GhostRun& other) const;

    std::vector<std::uint8_t> encode() const;
    static std::optional<GhostRun> decode(const std::uint8_t* data, std::size_t size, std::string* why);

    // <data dir>/ghosts/<level>.ghost; empty for a level name that could leave that folder.
    static std::string pathFor(const std::string& level);
    // The data folder's ghost of the level; nothing (and a reason, when there was a file) if
    // there is none or it cannot be used.
    static std::optional<GhostRun> load(const std::string& level, std::string* why);
    bool save(std::string* why) const;

    static constexpr std::size_t kMaxFrames = 1'000'000; // over four hours at 60 frames a second
};
