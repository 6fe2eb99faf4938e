// Damaged progress files by the thousand: bytes flipped, cut, spliced and overwritten in a good
// file (fixed seed). Each must load without a crash, as the Default profile or as a whole
// snapshot. Meant to run under the address and undefined-behaviour sanitizers too.
#include <cstdint>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/RecordBridge.h"
#include "engine/io/RecordFile.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/SaveControl.h"
#include "tests/game/profile/StateTestSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    Bytes mutate(const Bytes& good) {
        Bytes b = good;
        const int steps = 1 + pick(3);
        for (int s = 0; s < steps; ++s) {
            switch (pick(6)) {
            case 0: flipBits(b); break;
            case 1: cut(b); break;
            case 2: splice(b, good); break;
            case 3: overwriteLength(b); break;
            case 4: insertNoise(b); break;
            default: setByte(b); break;
            }
        }
        return b;
    }

private:
    int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    std::size_t at(const Bytes& b) { return b.empty() ? 0 : rng_() % b.size(); }

    void flipBits(Bytes& b) {
        if (b.empty()) return;
        for (int i = 1 + pick(8); i > 0; --i) b[at(b)] ^= static_cast<std::uint8_t>(1u << pick(8));
    }
    void cut(Bytes& b) { b.resize(at(b)); }
    // A stretch of the good file copied over another place, or a piece of it repeated.
    void splice(Bytes& b, const Bytes& good) {
        if (good.empty()) return;
        const std::size_t from = at(good);
        const std::size_t len = 1 + rng_() % std::min<std::size_t>(64, good.size() - from);
        const std::size_t to = at(b);
        if (pick(2) == 0) {
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(to), good.begin() + static_cast<std::ptrdiff_t>(from),
                     good.begin() + static_cast<std::ptrdiff_t>(from + len));
        } else {
            for (std::size_t i = 0; i < len && to + i < b.size(); ++i) b[to + i] = good[from + i];
        }
    }
    // Four bytes anywhere become a length that is huge, zero or just past the end.
    void overwriteLength(Bytes& b) {
        if (b.size() < 4) return;
        const std::uint32_t values[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x00010000u, 0u,
                                        static_cast<std::uint32_t>(b.size())};
        const std::uint32_t v = values[pick(5)];
        const std::size_t p = rng_() % (b.size() - 3);
        for (int i = 0; i < 4; ++i) b[p + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void insertNoise(Bytes& b) {
        const std::size_t p = b.empty() ? 0 : rng_() % (b.size() + 1);
        Bytes noise(static_cast<std::size_t>(1 + pick(16)));
        for (auto& x : noise) x = static_cast<std::uint8_t>(rng_());
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(p), noise.begin(), noise.end());
    }
    void setByte(Bytes& b) {
        if (!b.empty()) b[at(b)] = static_cast<std::uint8_t>(rng_());
    }

    std::mt19937 rng_;
};

class ProgressFileMutation : public zwtest::StateTest {};

TEST_F(ProgressFileMutation, TenThousandDamagedFilesLoadAsDefaultOrAsAWholeSnapshot) {
    zwtest::scramblePlayerData(2);
    Player source;
    source.GetDataFromPlayerInfo();
    const Bytes good = zw::RecordFile::encode(zw::toRecord("Player", source));

    Player(PlayerType::Default).SetDataToPlayerInfo();
    const std::vector<std::string> defaultState = zwtest::dump(reflectPlayerInfo);

    SaveControl save;
    save.FileName = "progress";
    const std::string path = file("progress.dat");

    Mutator mutator(20240611u);
    int accepted = 0, fellBack = 0;
    for (int i = 0; i < 10000; ++i) {
        const Bytes bytes = mutator.mutate(good);
        std::optional<Player> loaded = SaveControl::snapshotFromBytes(bytes.data(), bytes.size());
        if (loaded) {
            ++accepted;
            // A whole snapshot: it writes out and reads back as the very same record.
            const zw::Record record = zw::toRecord("Player", *loaded);
            const Bytes again = zw::RecordFile::encode(record);
            std::optional<zw::Record> decoded = zw::RecordFile::decode(again.data(), again.size(), nullptr);
            ASSERT_TRUE(decoded) << "case " << i;
            ASSERT_EQ(*decoded, record) << "case " << i;
        } else {
            ++fellBack;
        }

        // Every 25th case also goes through the file and the component.
        if (i % 25 == 0) {
            {
                std::ofstream f(path, std::ios::binary | std::ios::trunc);
                f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            }
            zwtest::scramblePlayerData(7);
            save.LoadPlayer();
            if (loaded) {
                Player expected = *loaded;
                Player now;
                now.GetDataFromPlayerInfo();
                std::vector<std::string> a = zwtest::dump(expected), b = zwtest::dump(now);
                a.erase(a.begin()); // the type is not part of PlayerInfo
                b.erase(b.begin());
                ASSERT_EQ(a, b) << "case " << i;
            } else {
                ASSERT_EQ(zwtest::dump(reflectPlayerInfo), defaultState) << "case " << i;
            }
        }
    }
    // Both outcomes must have been exercised, or the mutations are too mild or too wild.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(fellBack, 0);
}

} // namespace
