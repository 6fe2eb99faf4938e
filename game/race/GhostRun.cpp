/*
 * Turns a run into bytes and back, and keeps one file per level. encode and decode must agree on
 * the order: magic, name length and name, money, progress, frame count, then the frames. decode
 * checks each length against the bytes left before using it and gives either a whole run or
 * nothing. load and save both get their path from pathFor, and load also checks that the level
 * named inside the file is the one asked for.
 */
#include "game/race/GhostRun.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/io/App.h"
#include "engine/io/Files.h"

namespace {

constexpr char kMagic[8] = {'Z', 'W', 'G', 'H', 'O', 'S', 'T', '1'};
constexpr std::size_t kMaxNameBytes = 256;
// Nine 4-byte floats: time, three for position, four for rotation, and steer. It must match the
// list in encode and the array in decode.
constexpr std::size_t kFrameBytes = 9 * 4;

// Lowest byte first, whatever the machine's own order: 300 becomes 44, 1, 0, 0.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void putF32(std::vector<std::uint8_t>& out, float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    putU32(out, v);
}

// A cursor over bytes it does not own. A read that finds too few bytes fails without moving it.
struct Reader {
    const std::uint8_t* p;
    std::size_t left;
    bool u32(std::uint32_t& v) {
        if (left < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
        p += 4;
        left -= 4;
        return true;
    }
    bool f32(float& f) {
        std::uint32_t v;
        if (!u32(v)) return false;
        std::memcpy(&f, &v, 4);
        // Infinities and NaN fail here, so no such value reaches a pose or the progress
        // comparison.
        return std::isfinite(f);
    }
};

// Returns false so that a caller can set the reason and fail in one statement; `why` may be null.
bool fail(std::string* why, const char* what) {
    if (why) *why = what;
    return false;
}

} // namespace

bool GhostRun::beats(const GhostRun& other) const {
    return money > other.money || (money == other.money && progress > other.progress);
}

std::vector<std::uint8_t> GhostRun::encode() const {
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    putU32(out, static_cast<std::uint32_t>(level.size()));
    out.insert(out.end(), level.begin(), level.end());
    putU32(out, static_cast<std::uint32_t>(money));
    putF32(out, progress);
    putU32(out, static_cast<std::uint32_t>(frames.size()));
    out.reserve(out.size() + frames.size() * kFrameBytes);
    for (const GhostFrame& f : frames) {
        for (float v : {f.time, f.position.x, f.position.y, f.position.z, f.rotation.x, f.rotation.y, f.rotation.z,
                        f.rotation.w, f.steer})
            putF32(out, v);
    }
    return out;
}

std::optional<GhostRun> GhostRun::decode(const std::uint8_t* data, std::size_t size, std::string* why) {
    if (size < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
        fail(why, "not a ghost file");
        return std::nullopt;
    }
    Reader r{data + sizeof kMagic, size - sizeof kMagic};
    GhostRun run;
    std::uint32_t nameBytes = 0, money = 0, count = 0;
    if (!r.u32(nameBytes) || nameBytes > kMaxNameBytes || nameBytes > r.left) {
        fail(why, "its level name is cut short or too long");
        return std::nullopt;
    }
    run.level.assign(reinterpret_cast<const char*>(r.p), nameBytes);
    r.p += nameBytes;
    r.left -= nameBytes;
    if (!r.u32(money) || !r.f32(run.progress) || !r.u32(count)) {
        fail(why, "its header is cut short");
        return std::nullopt;
    }
    // encode wrote the money as unsigned, so a negative sum comes back through this cast: -1 is
    // stored as 4294967295.
    run.money = static_cast<std::int32_t>(money);
    // The frames must fill the rest exactly: a cut or padded file is not a ghost to trust.
    if (count > kMaxFrames || r.left != static_cast<std::size_t>(count) * kFrameBytes) {
        fail(why, "its frames do not fill the file");
        return std::nullopt;
    }
    // The count has been matched to the bytes present, two frames needing exactly 72, so a false
    // count cannot cause a huge allocation.
    run.frames.resize(count);
    float last = -INFINITY;
    for (GhostFrame& f : run.frames) {
        float v[9];
        for (float& x : v)
            if (!r.f32(x)) {
                fail(why, "a frame holds a value that is not a number");
                return std::nullopt;
            }
        // Equal times pass. GhostCar::poseAt halves its way through the frames and needs them in
        // order.
        if (v[0] < last) {
            fail(why, "its frames go back in time");
            return std::nullopt;
        }
        last = v[0];
        f = {v[0], {v[1], v[2], v[3]}, {v[4], v[5], v[6], v[7]}, v[8]};
    }
    return run;
}

std::string GhostRun::pathFor(const std::string& level) {
    if (level.empty() || !zw::isSafeBaseName(level)) return "";
    return zw::App::dataDir() + "/ghosts/" + level + ".ghost";
}

std::optional<GhostRun> GhostRun::load(const std::string& level, std::string* why) {
    if (why) why->clear();
    const std::string path = pathFor(level);
    // `why` stays empty here, which lets the caller tell an absent ghost from an unusable one.
    if (path.empty() || !zw::fileExists(path)) return std::nullopt;
    std::string bytes, error;
    // The largest run, 1,000,000 frames of 36 bytes, takes about 36 MB and fits within this limit.
    if (!zw::readFile(path, bytes, &error, 64u * 1024 * 1024)) {
        if (why) *why = error;
        return std::nullopt;
    }
    std::optional<GhostRun> run = decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), why);
    // Catches a file that was copied or renamed from another level's ghost.
    if (run && run->level != level) {
        if (why) *why = "it is the ghost of another level";
        return std::nullopt;
    }
    return run;
}

bool GhostRun::save(std::string* why) const {
    const std::string path = pathFor(level);
    if (path.empty()) return fail(why, "the level's name cannot name a file");
    std::error_code ec;
    // With an error code the call does not throw on a file system error; the write below decides
    // the result.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return zw::writeFileAtomic(path, encode(), why);
}
