// zedway-synth OUTDIR: writes every sound effect of the game as OUTDIR/<name>.wav (mono,
// 16-bit, 22,050 Hz). The output is the same on every run; the game's copies live in
// assets/sounds/ and are regenerated with `zedway-synth assets/sounds`.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "zedway-synth: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s  %.2f s%s  %zu bytes\n", file.c_str(), static_cast<double>(samples.size()) / zw::synth::kRate,
                    r.loops ? " (loop)" : "", bytes.size());
    }
    return 0;
}
