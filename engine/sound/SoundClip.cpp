/*
 * Converts between WAV bytes in memory and interleaved float samples. Loading reads the file into
 * a byte buffer and hands it to the parser, which walks the chunks, validates the format and then
 * converts the samples; a failure at any step gives null plus a message. Encoding goes the other
 * way, filling a fixed 44-byte header followed by 16-bit samples. Both directions build multi-byte
 * fields one byte at a time, so the host's byte order and the data's alignment do not matter.
 */
#include "engine/sound/SoundClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace zw {

namespace {

// Each byte is widened before shifting: a top byte of 0x80 or more shifted by 24 as a plain int
// would run into the sign bit.
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Writes little-endian fields into a buffer sized up front.
struct ByteWriter {
    std::vector<std::uint8_t>& out;
    // Next write position, advanced by every call without a bounds check, so fields must be
    // written in file order and fit the buffer.
    std::size_t at = 0;
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void u16(std::uint16_t v) {
        out[at++] = static_cast<std::uint8_t>(v);
        out[at++] = static_cast<std::uint8_t>(v >> 8);
    }
    void tag(const char* t) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(t[i]);
    }
};

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

} // namespace

std::shared_ptr<SoundClip> SoundClip::parseWav(const std::uint8_t* data, std::size_t size, std::string& error) {
    // The size test comes first, so an empty buffer, whose pointer may be null, is rejected before
    // any byte is read.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return nullptr;
    }
    bool haveFmt = false;
    std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* pcm = nullptr;
    std::size_t pcmBytes = 0;

    std::size_t at = 12;
    // Needs room for a whole chunk header, which also keeps size - body below from wrapping under
    // zero.
    while (at + 8 <= size) {
        const char* tag = reinterpret_cast<const char*>(data + at);
        const std::uint32_t len = u32(data + at + 4);
        const std::size_t body = at + 8;
        // Compared against the bytes left rather than as body + len, which could overflow where
        // size_t is 32 bits.
        if (len > size - body) {
            error = "truncated WAV file: chunk '" + std::string(tag, 4) + "' needs " + std::to_string(len) +
                    " bytes, " + std::to_string(size - body) + " left";
            return nullptr;
        }
        if (std::memcmp(tag, "fmt ", 4) == 0) {
            // The reads below reach offset 15 of the chunk body.
            if (len < 16) {
                error = "bad WAV file: fmt chunk of " + std::to_string(len) + " bytes";
                return nullptr;
            }
            format = u16(data + body);
            channels = u16(data + body + 2);
            rate = u32(data + body + 4);
            blockAlign = u16(data + body + 12);
            bits = u16(data + body + 14);
            // Extensible headers carry the real format in the first two bytes of the sub-format.
            if (format == kFormatExtensible && len >= 26) format = u16(data + body + 24);
            haveFmt = true;
        } else if (std::memcmp(tag, "data", 4) == 0) {
            // The walk ends at the first data chunk, so a fmt chunk placed after it is not seen
            // and the file is refused. A zero-length data chunk still counts as found and yields a
            // clip with no samples.
            pcm = data + body;
            pcmBytes = len;
            break;
        }
        at = body + len + (len & 1u); // chunks are padded to an even length
    }
    if (!haveFmt) {
        error = "bad WAV file: no fmt chunk before the sample data";
        return nullptr;
    }
    if (format != kFormatPcm) {
        error = "unsupported WAV encoding (format tag " + std::to_string(format) + "); only PCM is read";
        return nullptr;
    }
    if (bits != 8 && bits != 16) {
        error = "unsupported WAV format: " + std::to_string(bits) + "-bit samples; only 8- and 16-bit PCM are read";
        return nullptr;
    }
    if (channels < 1 || channels > 2) {
        error = "unsupported WAV format: " + std::to_string(channels) + " channels; only mono and stereo are read";
        return nullptr;
    }
    if (rate < 1000 || rate > 384000) {
        error = "bad WAV file: sample rate " + std::to_string(rate);
        return nullptr;
    }
    const std::size_t bytesPerSample = bits / 8;
    // Past this check blockAlign is 1, 2 or 4, so the division that counts frames cannot be by
    // zero.
    if (blockAlign != channels * bytesPerSample) {
        error = "bad WAV file: block size " + std::to_string(blockAlign) + " does not fit " +
                std::to_string(channels) + " channel(s) of " + std::to_string(bits) + " bits";
        return nullptr;
    }
    if (!pcm) {
        error = "truncated WAV file: no data chunk";
        return nullptr;
    }

    auto clip = std::make_shared<SoundClip>();
    clip->sampleRate = static_cast<int>(rate);
    clip->channels = channels;
    // For 16-bit stereo, 10 data bytes at 4 per frame make 2 frames, hence 4 samples; the 2 spare
    // bytes are dropped.
    const std::size_t count = pcmBytes / blockAlign * channels; // whole frames only
    clip->samples.resize(count);
    if (bytesPerSample == 1) {
        // 8-bit WAV samples are unsigned, centred on 128.
        for (std::size_t i = 0; i < count; ++i) clip->samples[i] = (static_cast<float>(pcm[i]) - 128.0f) / 128.0f;
    } else {
        // Dividing by 32768 maps -32768 to exactly -1, while 32767 lands just under 1.
        for (std::size_t i = 0; i < count; ++i)
            clip->samples[i] = static_cast<float>(static_cast<std::int16_t>(u16(pcm + 2 * i))) / 32768.0f;
    }
    return clip;
}

std::shared_ptr<SoundClip> SoundClip::loadWav(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the sound file";
        return nullptr;
    }
    // One read of the whole file (a byte-at-a-time copy cost more than decoding the samples).
    std::vector<std::uint8_t> bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A failed tellg gives -1, so like an empty file it leaves the buffer empty, and the parser
    // then reports the error.
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        // Keeps just the bytes that arrived, so a short read is not parsed as if zeros followed
        // it.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    std::string why;
    auto clip = parseWav(bytes.data(), bytes.size(), why);
    if (!clip) error = path + ": " + why;
    return clip;
}

std::vector<std::uint8_t> SoundClip::encodeWav(const std::vector<float>& interleaved, int channels, int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    std::vector<std::uint8_t> out(44 + dataBytes);
    ByteWriter w{out};
    w.tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    w.u32(36 + dataBytes);
    w.tag("WAVE");
    w.tag("fmt ");
    w.u32(16);
    w.u16(kFormatPcm);
    w.u16(static_cast<std::uint16_t>(channels));
    w.u32(static_cast<std::uint32_t>(sampleRate));
    w.u32(static_cast<std::uint32_t>(sampleRate * channels * 2));
    w.u16(static_cast<std::uint16_t>(channels * 2));
    w.u16(16);
    w.tag("data");
    w.u32(dataBytes);
    for (float s : interleaved) {
        const float c = std::clamp(s, -1.0f, 1.0f);
        // Scaling by 32767 keeps +1 inside 16 bits; since decoding divides by 32768, full scale
        // comes back as about 0.99997.
        w.u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
    return out;
}

} // namespace zw
