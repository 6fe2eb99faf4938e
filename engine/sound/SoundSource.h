// SoundSource: plays one clip with a volume, pitch and stereo pan, once or looping. Switching its
// object off (or destroying it) stops the sound.
#pragma once

#include "engine/core/Component.h"
#include "engine/sound/SoundBackend.h"
#include "engine/sound/SoundClip.h"

namespace zw {

class SoundSource : public Component {
    ZW_COMPONENT(SoundSource)
public:
    Asset<SoundClip> clip;     // scene files: "clip": "sounds/thud" (assets/sounds/thud.wav)
    float volume = 1;          // 0 … 1
    float pitch = 1;           // playback speed, 1 = as recorded; higher is shorter and higher
    float pan = 0;             // −1 left … +1 right
    bool loop = false;         // plays until stopped
    bool playOnCreate = false; // starts playing whenever the source is switched on
    std::int32_t group = 0;    // kEffects or kMusic: which of the two player volumes scales it

    static constexpr std::int32_t kEffects = 0;
    static constexpr std::int32_t kMusic = 1;
    // The player's volume for a group, 0 … 1, multiplying every source of it; playing voices
    // follow at the sound system's next update.
    static void setGroupVolume(std::int32_t group, float volume);
    static float groupVolume(std::int32_t group);

    // Starts the clip from its beginning (restarting it if it was playing). Does nothing without
    // a clip or while the source is switched off.
    void play();
    void stop();
    // True from play() until a one-shot clip has run out (clip length / pitch, in real time: the
    // game-time scale does not stretch sound), stop() is called or the source is switched off.
    // A looping clip plays until stopped.
    bool playing();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void reflect(Reflect& r) override;

    // For the sound system: pushes the current volume, pitch and pan to the voice.
    void syncVoice();

private:
    VoiceParams params() const { return VoiceParams{volume * groupVolume(group), pitch, pan, loop}; }
    SoundBackend& backend() const;
    double now() const;

    VoiceId voice_ = 0;
    SoundBackend* voiceBackend_ = nullptr; // the backend the voice was started on
};

} // namespace zw
