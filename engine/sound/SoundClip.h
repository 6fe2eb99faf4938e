// SoundClip: a decoded sound, shared read-only by every source that plays it. Loaded from WAV
// files (8- or 16-bit PCM, mono or stereo, any sample rate; the mixer resamples) as the asset kind "sound".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zw {

class SoundClip {
public:
    static constexpr const char* kAssetKind = "sound";

    int sampleRate = 0;         // frames per second
    int channels = 0;           // 1 (mono) or 2 (stereo, left first)
    std::vector<float> samples; // interleaved, in [-1, 1]

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    // Seconds at pitch 1.
    double duration() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }

    // Decodes a WAV file held in memory. Null and a one-line `error` when the bytes are not a
    // WAV this engine reads (not RIFF/WAVE, truncated, not 8- or 16-bit PCM, more than 2 channels).
    static std::shared_ptr<SoundClip> parseWav(const std::uint8_t* data, std::size_t size, std::string& error);
    // Reads and decodes a file; errors start with the path.
    static std::shared_ptr<SoundClip> loadWav(const std::string& path, std::string& error);
    // Encodes interleaved samples (clamped to [-1, 1]) as a 16-bit PCM WAV file image.
    static std::vector<std::uint8_t> encodeWav(const std::vector<float>& interleaved, int channels, int sampleRate);
};

} // namespace zw
