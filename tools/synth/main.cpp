// zedway-synth OUTDIR: writes every sound effect of the game as OUTDIR/<name>.wav (mono,
// 16-bit, 22,050 Hz). The output is the same on every run; the game's copies live in
// assets/sounds/ and are regenerated with `zedway-synth assets/sounds`.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/io/Files.h"
#include "engine/sound/SoundClip.h"
#include "tools/synth/Effects.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zedway-synth OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "zedway-synth: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    for (const zw::synth::Recipe& r : zw::synth::recipes()) {
        const zw::synth::Buffer samples = r.make();
        const auto bytes = zw::SoundClip::encodeWav(samples, 1, zw::synth::kRate);
        const std::filesystem::path file = dir / (std::string(r.name) + ".wav");
        std::string error;
        if (!zw::writeFileAtomic(file.string(), bytes, &error)) {
            std::fprintf(stderr, "zedway-synth: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s  %.2f s%s  %zu bytes\n", file.c_str(), static_cast<double>(samples.size()) / zw::synth::kRate,
                    r.loops ? " (loop)" : "", bytes.size());
    }
    return 0;
}
