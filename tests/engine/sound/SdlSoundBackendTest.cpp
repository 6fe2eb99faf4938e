#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

#include "engine/sound/SoundSystem.h"
#include "engine/sound/sdl/SdlSoundBackend.h"

using namespace zw;

namespace {

// SDL's "disk" audio driver is a real device whose output goes to a file: the callback runs on
// SDL's audio thread exactly as with a sound card, and the file shows what was mixed.
struct DiskDevice : ::testing::Test {
    std::string file;
    void SetUp() override {
        // One file per test and process: ctest runs tests side by side.
        file = ::testing::TempDir() + "/zw_sound_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
               "_" + std::to_string(getpid()) + ".raw";
        std::remove(file.c_str());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1); // ms between buffers: run faster than real time
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        std::remove(file.c_str());
    }
    std::vector<float> written() const {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> out(bytes.size() / sizeof(float));
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
        return out;
    }
};

std::shared_ptr<const SoundClip> constant(float value, int frames, int rate) {
    auto c = std::make_shared<SoundClip>();
    c->channels = 1;
    c->sampleRate = rate;
    c->samples.assign(static_cast<std::size_t>(frames), value);
    return c;
}

bool waitUntilSilent(SdlSoundBackend& b, VoiceId id, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (b.playing(id, 0)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace

TEST_F(DiskDevice, TheCallbackMixesTheVoiceIntoTheDevice) {
    std::string err;
    auto b = SdlSoundBackend::open(err);
    ASSERT_TRUE(b) << err;
    EXPECT_TRUE(b->audible());
    const int rate = b->outputRate();
    // A tenth of a second at half scale on the left at the device's own rate, and the same
    // length on the right from a clip at half that rate, which the mixer stretches.
    const int frames = rate / 10;
    const VoiceId left = b->start(constant(0.5f, frames, rate), VoiceParams{1, 1, -1, false}, 0);
    const VoiceId right = b->start(constant(0.25f, frames / 2, rate / 2), VoiceParams{1, 1, 1, false}, 0);
    ASSERT_NE(left, 0u);
    ASSERT_NE(right, 0u);
    ASSERT_TRUE(waitUntilSilent(*b, left, 10.0)) << "the audio thread never finished the clip";
    ASSERT_TRUE(waitUntilSilent(*b, right, 10.0)) << "the audio thread never finished the clip";
    EXPECT_EQ(b->voiceCount(), 0u);
    b.reset(); // closes the device: the file is complete

    const auto out = written();
    std::size_t loudLeft = 0, loudRight = 0, other = 0;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        if (std::abs(out[i] - 0.5f) < 1e-6f) ++loudLeft;
        else if (out[i] != 0.0f) ++other;
        if (std::abs(out[i + 1] - 0.25f) < 1e-6f) ++loudRight;
        else if (out[i + 1] != 0.0f) ++other;
    }
    EXPECT_EQ(loudLeft, static_cast<std::size_t>(frames));
    EXPECT_EQ(loudRight, static_cast<std::size_t>(frames / 2 * 2));
    EXPECT_EQ(other, 0u);
}

TEST_F(DiskDevice, StopFromTheMainThreadSilencesALoop) {
    std::string err;
    auto b = SdlSoundBackend::open(err);
    ASSERT_TRUE(b) << err;
    const VoiceId id = b->start(constant(0.25f, 100, 8000), VoiceParams{1, 1.5f, 0, true}, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(b->playing(id, 0));
    b->stop(id);
    EXPECT_FALSE(b->playing(id, 0));
    EXPECT_EQ(b->voiceCount(), 0u);
}

TEST_F(DiskDevice, OpenDeviceFallsBackToTheNullBackendWithoutADevice) {
    std::string why;
    EXPECT_TRUE(SoundSystem::openDevice(&why)->audible()) << why;

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    why.clear();
    auto b = SoundSystem::openDevice(&why);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->audible());
    EXPECT_NE(why.find("no audio"), std::string::npos) << why;
    // Still keeps time, so playing() stays honest.
    auto clip = constant(0.1f, 100, 1000);
    const VoiceId id = b->start(clip, VoiceParams{}, 0.0);
    EXPECT_TRUE(b->playing(id, 0.05));
    EXPECT_FALSE(b->playing(id, 0.2));
}
