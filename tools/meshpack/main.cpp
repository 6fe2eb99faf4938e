// zedway-meshpack ASSETS CACHE: writes the binary form of every JSON mesh under ASSETS/meshes
// into CACHE, each under the hash of its JSON text (Mesh::binaryCachePath), so the game reads the
// binary instead of parsing the JSON. Files already there are left alone; a JSON that changed
// simply gets a new name. `--check` only says which are missing (exit 1 if any).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/render/Mesh.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    bool check = false;
    int at = 1;
    if (at < argc && std::string(argv[at]) == "--check") {
        check = true;
        ++at;
    }
    if (argc - at != 2) {
        std::fprintf(stderr, "usage: zedway-meshpack [--check] ASSETS_DIR CACHE_DIR\n");
        return 2;
    }
    const fs::path meshes = fs::path(argv[at]) / "meshes";
    const std::string cache = argv[at + 1];
    std::error_code ec;
    if (!check) fs::create_directories(cache, ec);
    int written = 0, missing = 0, failed = 0;
    for (const auto& entry : fs::recursive_directory_iterator(meshes, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::uint64_t hash = zw::Mesh::sourceHash(text.str());
        const std::string out = zw::Mesh::binaryCachePath(cache, hash);
        if (fs::exists(out, ec)) continue;
        if (check) {
            std::printf("missing: %s (%s)\n", out.c_str(), entry.path().c_str());
            ++missing;
            continue;
        }
        std::string error;
        auto mesh = zw::Mesh::parse(text.str(), entry.path().string(), error);
        if (!mesh) {
            std::fprintf(stderr, "zedway-meshpack: %s\n", error.c_str());
            ++failed;
            continue;
        }
        // Written beside and renamed, so a reader never sees half a file.
        const std::string tmp = out + ".tmp-" + std::to_string(getpid());
        {
            std::ofstream file(tmp, std::ios::binary);
            const std::string bytes = mesh->toBinary(hash);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!file) {
                std::fprintf(stderr, "zedway-meshpack: cannot write %s\n", tmp.c_str());
                ++failed;
                continue;
            }
        }
        fs::rename(tmp, out, ec);
        if (ec) {
            std::fprintf(stderr, "zedway-meshpack: cannot write %s: %s\n", out.c_str(), ec.message().c_str());
            ++failed;
            continue;
        }
        ++written;
    }
    if (ec) {
        std::fprintf(stderr, "zedway-meshpack: %s: %s\n", meshes.c_str(), ec.message().c_str());
        return 1;
    }
    if (!check && written) std::printf("zedway-meshpack: %d binary meshes written to %s\n", written, cache.c_str());
    return failed || missing ? 1 : 0;
}
