/*
 * Plays small hand-made clips through a Mixer and compares the mixed samples with values worked
 * out by hand. Each test starts voices with clipOf and VoiceParams, whose values are volume,
 * pitch, pan and loop in that order, then pulls frames through mixFrames. Most clips and outputs
 * run at 100 Hz, so that at pitch 1 one output frame uses one clip frame. The output is
 * interleaved stereo: frame i has its left sample at 2 * i and its right one at 2 * i + 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/sound/Mixer.h"

using zw::Mixer;
using zw::SoundClip;
using zw::VoiceParams;

namespace {

// For two channels the samples are interleaved, left before right, so the clip has samples.size()
// / channels frames.
std::shared_ptr<const SoundClip> clipOf(int channels, int rate, std::vector<float> s) {
    auto c = std::make_shared<SoundClip>();
    c->channels = channels;
    c->sampleRate = rate;
    c->samples = std::move(s);
    return c;
}

// Calls on the same Mixer continue where the last one stopped, since the voices keep their
// position.
std::vector<float> mixFrames(Mixer& m, std::size_t frames, int rate) {
    std::vector<float> out(frames * 2, 99.0f); // garbage that mix must overwrite
    m.mix(out.data(), frames, rate);
    return out;
}

} // namespace

TEST(Mixer, VolumeAndPanSetTheChannelGains) {
    struct Case {
        float volume, pan, left, right;
    };
    // Pan lowers the far side and leaves the near one at full gain. With samples of 0.5, volume
    // 0.8 and pan -0.25, left is 0.5 * 0.8 = 0.4 and right is 0.4 * 0.75 = 0.3. In the centre both
    // sides get the full volume.
    const Case cases[] = {
        {1.0f, 0.0f, 0.5f, 0.5f},   {0.5f, 0.0f, 0.25f, 0.25f}, {1.0f, -1.0f, 0.5f, 0.0f},
        {1.0f, 1.0f, 0.0f, 0.5f},   {1.0f, 0.5f, 0.25f, 0.5f},  {0.8f, -0.25f, 0.4f, 0.3f},
        {2.0f, 3.0f, 0.0f, 0.5f}, // out of range: clamped to full volume, full right
    };
    for (const Case& c : cases) {
        Mixer m;
        m.start(clipOf(1, 100, std::vector<float>(10, 0.5f)), VoiceParams{c.volume, 1, c.pan, false});
        auto out = mixFrames(m, 4, 100);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(out[2 * i], c.left, 1e-6) << "volume " << c.volume << " pan " << c.pan;
            EXPECT_NEAR(out[2 * i + 1], c.right, 1e-6) << "volume " << c.volume << " pan " << c.pan;
        }
    }
}

TEST(Mixer, StereoClipsKeepTheirChannels) {
    Mixer m;
    m.start(clipOf(2, 100, {0.2f, -0.4f, 0.2f, -0.4f}), VoiceParams{1, 1, 0.5f, false});
    auto out = mixFrames(m, 2, 100);
    EXPECT_NEAR(out[0], 0.1f, 1e-6); // left at half gain
    EXPECT_NEAR(out[1], -0.4f, 1e-6);
}

TEST(Mixer, PitchResamplesWithLinearInterpolation) {
    // A ramp 0, 0.1, 0.2, … played at pitch 0.5 steps half a sample per output frame.
    std::vector<float> ramp;
    for (int i = 0; i < 10; ++i) ramp.push_back(0.1f * i);
    Mixer m;
    // Frame 3 falls at clip position 1.5, halfway between 0.1 and 0.2, and gives 0.15.
    m.start(clipOf(1, 100, ramp), VoiceParams{1, 0.5f, -1, false}); // all on the left
    auto out = mixFrames(m, 6, 100);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[2 * i], 0.05f * i, 1e-6) << i;

    // Pitch 2 skips every other sample; the clip's rate against the output rate counts too.
    Mixer fast;
    // The step is pitch * clip rate / output rate, here 1 * 200 / 100 = 2, so frame 3 reads sample
    // 6, which is 0.6.
    fast.start(clipOf(1, 200, ramp), VoiceParams{1, 1, -1, false}); // 200 Hz clip on a 100 Hz output
    out = mixFrames(fast, 4, 100);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[2 * i], 0.2f * i, 1e-6) << i;
}

TEST(Mixer, OneShotsEndAndLoopsWrap) {
    Mixer m;
    const auto id = m.start(clipOf(1, 100, {0.5f, 0.5f, 0.5f}), VoiceParams{1, 1, -1, false});
    auto out = mixFrames(m, 5, 100);
    // Index 4 is the left sample of the third and last frame of the clip; index 6 belongs to the
    // fourth.
    EXPECT_NEAR(out[4], 0.5f, 1e-6);
    EXPECT_EQ(out[6], 0.0f); // silence after the third frame
    EXPECT_FALSE(m.playing(id));
    EXPECT_EQ(m.reap(), 0u);

    Mixer l;
    const auto lid = l.start(clipOf(1, 100, {0.1f, 0.2f, 0.3f}), VoiceParams{1, 1, -1, true});
    // Seven frames over a clip of three pass the end twice. A wrap that dropped or repeated a
    // sample would shift the values after it.
    out = mixFrames(l, 7, 100);
    const float want[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(out[2 * i], want[i], 1e-6) << i;
    EXPECT_TRUE(l.playing(lid));
    l.stop(lid);
    EXPECT_FALSE(l.playing(lid));
    // The buffer starts as garbage, so a zero shows that mix writes silence even with no voice
    // left to play.
    out = mixFrames(l, 2, 100);
    EXPECT_EQ(out[0], 0.0f);
}

TEST(Mixer, VoicesSumAndTheResultIsClipped) {
    Mixer m;
    m.start(clipOf(1, 100, std::vector<float>(4, 0.3f)), VoiceParams{1, 1, 0, false});
    m.start(clipOf(1, 100, std::vector<float>(4, 0.4f)), VoiceParams{1, 1, 0, false});
    auto out = mixFrames(m, 1, 100);
    EXPECT_NEAR(out[0], 0.7f, 1e-6);
    EXPECT_NEAR(out[1], 0.7f, 1e-6);

    // Four loud voices on the left overflow there and clip at full scale, both ways.
    Mixer loud;
    // The sums are 3.6 and -3.6, which are held to 1 and -1. The limit applies to the sum and not
    // to each voice, as 0.9 alone is within range.
    for (int i = 0; i < 4; ++i) loud.start(clipOf(1, 100, {0.9f, -0.9f}), VoiceParams{1, 1, -1, false});
    out = mixFrames(loud, 2, 100);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(out[2], -1.0f);
}

TEST(Mixer, UpdateRetunesAPlayingVoice) {
    Mixer m;
    const auto id = m.start(clipOf(1, 100, std::vector<float>(8, 0.5f)), VoiceParams{1, 1, 0, false});
    // Changes the voice before anything is mixed: volume 0.5 on samples of 0.5 gives 0.25, and pan
    // 1 moves it all to the right.
    m.update(id, VoiceParams{0.5f, 1, 1, false});
    auto out = mixFrames(m, 1, 100);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[1], 0.25f, 1e-6);
}
