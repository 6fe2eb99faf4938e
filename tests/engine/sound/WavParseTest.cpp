/*
 * Checks the WAV reader by encoding short clips in memory, changing bytes of the result and
 * parsing it again. The tests rely on the layout that wav() yields: the RIFF header at 0, the fmt
 * chunk header at 12 with its 16-byte body at 20, the data chunk header at 36 and 16-bit samples
 * from 44. Edits at fixed offsets therefore hit known fields, such as the channels at 22 or the
 * bits per sample at 34. A rejected file gives a false result and a message in err.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/sound/SoundClip.h"

using zw::SoundClip;

namespace {

std::vector<std::uint8_t> wav(int channels, int rate, std::vector<float> samples) {
    return SoundClip::encodeWav(samples, channels, rate);
}

// Writes v low byte first, as WAV stores numbers, so 0xFFFE becomes FE FF. The caller must keep at
// + 1 inside the buffer.
void setU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

} // namespace

TEST(WavParse, RoundTripsMonoAndStereoAtAnyRate) {
    std::string err;
    auto mono = wav(1, 22050, {0.0f, 0.5f, -0.5f, 1.0f});
    auto clip = SoundClip::parseWav(mono.data(), mono.size(), err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 22050);
    ASSERT_EQ(clip->frames(), 4u);
    // One 16-bit step is about 3e-5, so 1e-4 leaves room for rounding but not for a wrong scale.
    EXPECT_NEAR(clip->samples[1], 0.5f, 1e-4);
    EXPECT_NEAR(clip->samples[2], -0.5f, 1e-4);

    // 96000 samples over 2 channels make 48000 frames, which last exactly 1.0 s at 48000 Hz.
    auto stereo = wav(2, 48000, std::vector<float>(96000, 0.25f)); // one second
    clip = SoundClip::parseWav(stereo.data(), stereo.size(), err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->frames(), 48000u);
    EXPECT_DOUBLE_EQ(clip->duration(), 1.0);
}

TEST(WavParse, ReadsUnsignedEightBitSamples) {
    // 8-bit stereo at 11025 Hz: 8-bit WAV samples are unsigned around 128.
    // A 16-bit file with six bytes of data is patched into an 8-bit one with three frames.
    const std::uint8_t pcm[] = {128, 255, 0, 192, 64, 128};
    std::vector<std::uint8_t> b = wav(2, 11025, std::vector<float>(3, 0.0f));
    ASSERT_EQ(b.size(), 44u + sizeof pcm);
    // The data length stays at 6 bytes, which a 2-byte block splits into 3 frames. Block size and
    // bits have to change together, because a block size that contradicts the other fields is
    // rejected.
    setU16(b, 32, 2); // block: two channels of one byte
    setU16(b, 34, 8); // bits per sample
    std::memcpy(b.data() + 44, pcm, sizeof pcm);
    std::string err;
    auto clip = SoundClip::parseWav(b.data(), b.size(), err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->sampleRate, 11025);
    ASSERT_EQ(clip->frames(), 3u);
    // Each byte maps to (byte - 128) / 128: 255 gives 127/128, 0 gives -1 and 192 gives 0.5.
    const float want[] = {0.0f, 127.0f / 128, -1.0f, 0.5f, -0.5f, 0.0f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(clip->samples[i], want[i]) << i;
}

TEST(WavParse, SkipsUnknownChunksAndPadding) {
    auto plain = wav(1, 8000, {0.1f, 0.2f});
    // Insert an odd-sized "LIST" chunk (padded to even) between fmt and data.
    std::vector<std::uint8_t> b(plain.begin(), plain.begin() + 36);
    // The length field says 3 and leaves out the pad byte. A reader that moved on by 3 instead of
    // 4 would look for the next chunk one byte early and miss "data".
    const char list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // The RIFF size at offset 4 keeps its old value, so the parser must also accept a buffer
    // longer than that size says.
    b.insert(b.end(), list, list + sizeof list);
    b.insert(b.end(), plain.begin() + 36, plain.end());
    std::string err;
    auto clip = SoundClip::parseWav(b.data(), b.size(), err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->frames(), 2u);
    EXPECT_NEAR(clip->samples[1], 0.2f, 1e-4);
}

TEST(WavParse, RejectsBadFilesWithAClearMessage) {
    const auto good = wav(1, 22050, {0.1f, 0.2f, 0.3f, 0.4f});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a WAV file"});
    {
        auto b = good;
        std::memcpy(b.data(), "RIFX", 4);
        cases.push_back({"not RIFF", b, "not a WAV file"});
    }
    {
        auto b = good;
        std::memcpy(b.data() + 8, "AVI ", 4);
        cases.push_back({"RIFF but not WAVE", b, "not a WAV file"});
    }
    // Leaves 5 of the 8 data bytes that the chunk header promises. The next two cuts end right
    // after the fmt body and 10 bytes into it.
    cases.push_back({"cut inside the data", {good.begin(), good.end() - 3}, "truncated WAV file: chunk 'data'"});
    cases.push_back({"cut after the fmt chunk", {good.begin(), good.begin() + 36}, "truncated WAV file: no data chunk"});
    cases.push_back({"cut inside the fmt chunk", {good.begin(), good.begin() + 30}, "truncated WAV file: chunk 'fmt '"});
    {
        auto b = good;
        setU16(b, 20, 3); // IEEE float
        cases.push_back({"float encoding", b, "unsupported WAV encoding (format tag 3)"});
    }
    {
        auto b = good;
        // The block size still says 2 here and in the six-channel case, so bits and channels must
        // be reported ahead of a block-size mismatch.
        setU16(b, 34, 24);
        cases.push_back({"24-bit", b, "unsupported WAV format: 24-bit samples"});
    }
    {
        auto b = good;
        setU16(b, 22, 6);
        cases.push_back({"six channels", b, "unsupported WAV format: 6 channels"});
    }
    {
        auto b = good;
        setU16(b, 32, 3);
        cases.push_back({"block size off", b, "block size 3"});
    }
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(SoundClip::parseWav(c.bytes.data(), c.bytes.size(), err)) << c.what;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": got \"" << err << "\"";
        EXPECT_EQ(err.find('\n'), std::string::npos) << c.what;
    }
}

TEST(WavParse, LoadWavNamesTheFile) {
    std::string err;
    EXPECT_FALSE(SoundClip::loadWav("/nonexistent/thud.wav", err));
    EXPECT_EQ(err, "/nonexistent/thud.wav: cannot open the sound file");
}

TEST(WavParse, EveryCutShortFileIsAnErrorNeverACrash) {
    const auto good = wav(2, 44100, {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f});
    // The whole file is 56 bytes, 44 of headers and 12 of samples, so n runs from 0 to 55. From 44
    // on the headers are complete and just the samples fall short.
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::string err;
        EXPECT_FALSE(SoundClip::parseWav(good.data(), n, err)) << n << " bytes";
        EXPECT_FALSE(err.empty()) << n << " bytes";
    }
}

TEST(WavParse, ReadsExtensibleHeadersThatCarryPcm) {
    // The long form of the fmt chunk: 40 bytes, format tag 0xFFFE, the real format in the
    // first two bytes of the sub-format at offset 24.
    const auto plain = wav(1, 16000, {0.5f, -0.25f});
    // The first 36 bytes end with the short fmt body; the 24 added bytes bring that body to 40 and
    // push the data chunk header to 60.
    std::vector<std::uint8_t> b(plain.begin(), plain.begin() + 36);
    b[16] = 40; // fmt chunk length
    setU16(b, 20, 0xFFFE);
    const std::uint8_t extension[24] = {22, 0, 16, 0, 4, 0, 0, 0, 1, 0}; // size, bits, mask, sub-format PCM
    b.insert(b.end(), extension, extension + sizeof extension);
    b.insert(b.end(), plain.begin() + 36, plain.end());
    std::string err;
    auto clip = SoundClip::parseWav(b.data(), b.size(), err);
    ASSERT_TRUE(clip) << err;
    ASSERT_EQ(clip->frames(), 2u);
    EXPECT_NEAR(clip->samples[1], -0.25f, 1e-4);

    // The fmt body starts at 20 and the sub-format 24 bytes into it, hence 44. The tag at 20 is
    // still 0xFFFE, so the message has to quote the sub-format.
    setU16(b, 44, 3); // sub-format IEEE float
    EXPECT_FALSE(SoundClip::parseWav(b.data(), b.size(), err));
    EXPECT_NE(err.find("format tag 3"), std::string::npos) << err;
}
