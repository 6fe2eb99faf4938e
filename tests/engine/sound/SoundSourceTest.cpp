#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/sound/NullSoundBackend.h"
#include "engine/sound/SoundSource.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/register.h"

using namespace zw;

namespace {

Asset<SoundClip> clipOfSeconds(double seconds, int rate = 1000) {
    auto c = std::make_shared<SoundClip>();
    c->channels = 1;
    c->sampleRate = rate;
    c->samples.assign(static_cast<std::size_t>(seconds * rate), 0.1f);
    return Asset<SoundClip>(c, "test");
}

struct NullWorld : ::testing::Test {
    World world;
    SoundSystem& sound = world.addSystem<SoundSystem>(std::make_unique<NullSoundBackend>());
    SoundSource& source = world.create("Speaker").add<SoundSource>();

    // Frames of 0.1 s until `playing()` turns false; -1 if it never does within `limit`.
    int framesUntilSilent(int limit) {
        for (int f = 1; f <= limit; ++f) {
            world.frame(0.1f);
            if (!source.playing()) return f;
        }
        return -1;
    }
};

} // namespace

TEST_F(NullWorld, OneShotPlaysForTheClipLengthInGameTime) {
    source.clip = clipOfSeconds(1.0);
    EXPECT_FALSE(source.playing());
    source.play();
    EXPECT_TRUE(source.playing());
    world.frame(0.1f);
    EXPECT_TRUE(source.playing());
    // 0.1 s already gone; it ends when game time reaches one second after play().
    EXPECT_EQ(framesUntilSilent(50), 9);
}

TEST_F(NullWorld, PitchStretchesThePlayButTheTimeScaleDoesNot) {
    // A device plays in real time whatever the game-time scale (a paused game is 0.0001), so the
    // null backend must too, or headless runs would see sounds that never end.
    struct Case {
        float pitch, timeScale;
        int frames; // of 0.1 s real time until silent, for a 1 s clip
    };
    const Case cases[] = {{2.0f, 1.0f, 5}, {0.5f, 1.0f, 20}, {1.0f, 0.5f, 10}, {1.0f, 0.0001f, 10}, {1.5f, 2.0f, 7}};
    for (const Case& c : cases) {
        source.stop();
        world.time().scale = c.timeScale;
        source.clip = clipOfSeconds(1.0);
        source.pitch = c.pitch;
        source.play();
        EXPECT_EQ(framesUntilSilent(100), c.frames) << "pitch " << c.pitch << " scale " << c.timeScale;
    }
}

TEST_F(NullWorld, PitchChangedWhilePlayingAppliesFromTheNextSoundPass) {
    source.clip = clipOfSeconds(1.0);
    source.play();
    for (int i = 0; i < 5; ++i) world.frame(0.1f); // half the clip at pitch 1
    source.pitch = 0.25f;
    // As on a device, the voice hears of the change in the frame's sound pass: one more frame at
    // pitch 1 (0.4 s of clip left), then 0.4 / 0.25 = 1.6 s, 16 frames.
    EXPECT_EQ(framesUntilSilent(100), 17);
}

TEST_F(NullWorld, LoopNeverEndsUntilStopped) {
    source.clip = clipOfSeconds(0.25);
    source.loop = true;
    source.play();
    EXPECT_EQ(framesUntilSilent(100), -1);
    source.stop();
    EXPECT_FALSE(source.playing());
}

TEST_F(NullWorld, StopPlayAgainAndRestart) {
    source.clip = clipOfSeconds(1.0);
    source.play();
    world.frame(0.1f);
    source.stop();
    EXPECT_FALSE(source.playing());
    world.frame(0.1f);
    EXPECT_FALSE(source.playing());
    // play() while playing starts again from the beginning.
    source.play();
    for (int i = 0; i < 5; ++i) world.frame(0.1f);
    source.play();
    EXPECT_EQ(framesUntilSilent(50), 10);
}

TEST_F(NullWorld, NoClipNeverPlays) {
    source.play();
    EXPECT_FALSE(source.playing());
    source.clip = clipOfSeconds(0.0);
    source.play();
    EXPECT_FALSE(source.playing());
}

TEST_F(NullWorld, SwitchingOffStopsAndPlayOnCreateStartsAgain) {
    source.clip = clipOfSeconds(1.0);
    source.loop = true;
    source.play();
    source.object().setActive(false);
    EXPECT_FALSE(source.playing());
    // A switched-off source ignores play(): nothing would ever stop that loop.
    source.play();
    EXPECT_FALSE(source.playing());

    source.playOnCreate = true;
    source.object().setActive(true);
    EXPECT_TRUE(source.playing());

    source.setEnabled(false);
    EXPECT_FALSE(source.playing());
}

TEST_F(NullWorld, SpawnedCopyWithPlayOnCreateStartsAtOnce) {
    source.clip = clipOfSeconds(0.5);
    source.playOnCreate = true;
    SceneObject& tmpl = world.create("Blast");
    auto& proto = tmpl.add<SoundSource>();
    proto.clip = clipOfSeconds(0.5);
    proto.playOnCreate = true;
    proto.stop();
    SoundSource* copy = world.spawn(tmpl).get<SoundSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->playing());
    EXPECT_EQ(copy->clip.get(), proto.clip.get());
}

TEST_F(NullWorld, SystemForgetsFinishedSources) {
    source.clip = clipOfSeconds(0.15);
    source.play();
    EXPECT_EQ(sound.trackedCount(), 1u);
    world.frame(0.1f);
    EXPECT_EQ(sound.trackedCount(), 1u);
    world.frame(0.1f);
    EXPECT_EQ(sound.trackedCount(), 0u);
    EXPECT_EQ(sound.backend().voiceCount(), 0u);
}

TEST(SoundSourceWithoutSystem, StillKeepsTime) {
    World world;
    auto& s = world.create("Speaker").add<SoundSource>();
    s.clip = clipOfSeconds(0.5);
    s.play();
    world.frame(0.3f);
    EXPECT_TRUE(s.playing());
    world.frame(0.3f);
    EXPECT_FALSE(s.playing());
}

TEST(SoundTypes, ClipLoadsAsASoundAssetFromItsPath) {
    registerSoundTypes(TypeRegistry::global());
    ASSERT_NE(TypeRegistry::global().find("SoundSource"), nullptr);
    EXPECT_EQ(TypeRegistry::global().find("SoundSource")->methods.count("play"), 1u);

    const std::string dir = ::testing::TempDir() + "/zw_sound_assets";
    std::filesystem::create_directories(dir + "/sounds");
    {
        auto bytes = SoundClip::encodeWav(std::vector<float>(2205, 0.0f), 1, 22050);
        std::ofstream(dir + "/sounds/beep.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(dir + "/sounds/bad.wav") << "hello";
    }
    const std::string oldRoot = Assets::root();
    Assets::setRoot(dir);
    std::string err;
    // Scene files leave the extension off; a full file name works too.
    for (const char* path : {"sounds/beep", "sounds/beep.wav"}) {
        auto clip = Assets::load<SoundClip>(path, err);
        ASSERT_TRUE(clip) << path << ": " << err;
        EXPECT_NEAR(clip->duration(), 0.1, 1e-9) << path;
    }
    EXPECT_FALSE(Assets::load<SoundClip>("sounds/bad", err));
    EXPECT_EQ(err, dir + "/sounds/bad.wav: not a WAV file (no RIFF/WAVE header)");
    EXPECT_FALSE(Assets::load<SoundClip>("sounds/missing", err));
    EXPECT_EQ(err, dir + "/sounds/missing.wav: cannot open the sound file");
    Assets::setRoot(oldRoot);
}
