// The game's own sound effects: the files in assets/sounds/ are what the synthesiser writes,
// load as sound assets, and loop or end the way the game uses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/sound/SoundClip.h"
#include "engine/sound/register.h"
#include "tools/synth/Effects.h"

using namespace zw;
using synth::Buffer;

namespace {

// The largest jump between neighbouring samples that 99 % of the clip stays under.
float typicalStep(const std::vector<float>& s) {
    std::vector<float> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    return steps[steps.size() * 99 / 100];
}

float peakOf(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float m = 0;
    for (std::size_t i = from; i < to; ++i) m = std::max(m, std::fabs(s[i]));
    return m;
}

struct SynthClips : ::testing::Test {
    std::string oldRoot;
    void SetUp() override {
        registerSoundTypes();
        oldRoot = Assets::root();
        Assets::setRoot(ZEDWAY_ASSETS_DIR);
    }
    void TearDown() override { Assets::setRoot(oldRoot); }
};

} // namespace

TEST_F(SynthClips, EveryCommittedClipLoadsAndMatchesTheSynthesiser) {
    ASSERT_FALSE(synth::recipes().empty());
    for (const synth::Recipe& r : synth::recipes()) {
        SCOPED_TRACE(r.name);
        std::string err;
        const auto clip = Assets::load<SoundClip>(std::string("sounds/") + r.name, err);
        ASSERT_TRUE(clip) << err;
        EXPECT_EQ(clip->channels, 1);
        EXPECT_EQ(clip->sampleRate, synth::kRate);
        // Small files: effects last a few seconds at most, the music under twenty.
        EXPECT_GT(clip->duration(), 0.02);
        const std::string name = r.name;
        const bool music = name == "music_loop" || name == "menu_track" || name == "race_track";
        EXPECT_LE(clip->duration(), music ? 20.0 : 3.0);

        // Stale files (a recipe changed, the assets not rewritten) differ from a fresh run.
        const Buffer fresh = r.make();
        ASSERT_EQ(clip->samples.size(), fresh.size());
        float worst = 0;
        for (std::size_t i = 0; i < fresh.size(); ++i) worst = std::max(worst, std::fabs(clip->samples[i] - fresh[i]));
        EXPECT_LE(worst, 2.0f / 32768.0f) << "assets/sounds is out of date: run zedway-synth assets/sounds";
    }
}

TEST_F(SynthClips, LoopsJoinSmoothlyAndOneShotsStartAndEndSilent) {
    for (const synth::Recipe& r : synth::recipes()) {
        SCOPED_TRACE(r.name);
        const Buffer s = r.make();
        ASSERT_GT(s.size(), 100u);
        const float peak = peakOf(s, 0, s.size());
        EXPECT_GT(peak, 0.5f); // loud enough to mix down, not clipped
        EXPECT_LE(peak, 1.0f);
        if (r.loops) {
            // The jump from the last sample back to the first is an ordinary step of the sound.
            EXPECT_LE(std::fabs(s.front() - s.back()), typicalStep(s));
        } else {
            // No jump out of silence at the start, and the sound has died away by the end.
            EXPECT_LT(std::fabs(s.front()), 0.01f) << "clicks on start";
            EXPECT_LT(peakOf(s, s.size() - synth::samplesFor(0.0005), s.size()), 0.01f) << "clicks on end";
        }
    }
}

TEST(Synth, SameSeedSameSound) {
    for (const synth::Recipe& r : synth::recipes()) EXPECT_EQ(r.make(), r.make()) << r.name;
}

TEST(Synth, FoldLoopCarriesTheTailOntoTheStart) {
    Buffer b = {1, 2, 3, 4, 10, 20};
    synth::foldLoop(b, 4);
    EXPECT_EQ(b, (Buffer{11, 22, 3, 4}));
    Buffer shortOne = {1, 2};
    synth::foldLoop(shortOne, 4); // shorter than the loop: padded with silence
    EXPECT_EQ(shortOne, (Buffer{1, 2, 0, 0}));
}
