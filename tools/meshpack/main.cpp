// zedway-meshpack ASSETS CACHE: writes the binary form of every JSON mesh under ASSETS/meshes
// into CACHE, each under the hash of its JSON text (Mesh::binaryCachePath), so the game reads the
// binary instead of parsing the JSON. Files already there are left alone; a JSON that changed
// simply gets a new name. `--check` only says which are missing (exit 1 if any). With
// `--textures` it also writes each picture under ASSETS/textures decoded, with its mip chain
// (Texture::binaryCachePath, under the hash of the image file's bytes), so a run skips the PNG
// decode; the browser's packages leave them out (they would multiply the download).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace fs = std::filesystem;

namespace {

bool readAll(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = std::move(text).str();
    return true;
}

// Written beside and renamed, so a reader never sees half a file.
bool writeAtomically(const std::string& out, const std::string& bytes) {
    const std::string tmp = out + ".tmp-" + std::to_string(getpid());
    {
        std::ofstream file(tmp, std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            std::fprintf(stderr, "zedway-meshpack: cannot write %s\n", tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, out, ec);
    if (ec) {
        std::fprintf(stderr, "zedway-meshpack: cannot write %s: %s\n", out.c_str(), ec.message().c_str());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// The decoded pictures: returns how many were missing (with check) or written; failures count in `failed`.
int packTextures(const fs::path& textures, const std::string& cache, bool check, int& failed) {
    int count = 0;
    std::error_code ec;
    if (!fs::is_directory(textures, ec)) return 0;
    for (const auto& entry : fs::recursive_directory_iterator(textures, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        std::string bytes;
        if (!readAll(entry.path(), bytes)) {
            std::fprintf(stderr, "zedway-meshpack: cannot read %s\n", entry.path().c_str());
            ++failed;
            continue;
        }
        const std::uint64_t hash = zw::Texture::sourceHash(bytes);
        const std::string out = zw::Texture::binaryCachePath(cache, hash);
        if (fs::exists(out, ec)) continue;
        ++count;
        if (check) {
            std::printf("missing: %s (%s)\n", out.c_str(), entry.path().c_str());
            continue;
        }
        std::string error;
        auto tex = zw::Texture::decode(bytes, entry.path().string(), error);
        if (!tex) {
            std::fprintf(stderr, "zedway-meshpack: %s\n", error.c_str());
            ++failed;
            continue;
        }
        if (!writeAtomically(out, tex->toBinary(hash))) ++failed;
    }
    return count;
}

} // namespace

int main(int argc, char** argv) {
    bool check = false, textures = false;
    int at = 1;
    for (; at < argc; ++at) {
        const std::string a = argv[at];
        if (a == "--check") check = true;
        else if (a == "--textures") textures = true;
        else break;
    }
    if (argc - at != 2) {
        std::fprintf(stderr, "usage: zedway-meshpack [--check] [--textures] ASSETS_DIR CACHE_DIR\n");
        return 2;
    }
    const fs::path meshes = fs::path(argv[at]) / "meshes";
    const std::string cache = argv[at + 1];
    std::error_code ec;
    if (!check) fs::create_directories(cache, ec);
    int written = 0, missing = 0, failed = 0;
    for (const auto& entry : fs::recursive_directory_iterator(meshes, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string text;
        if (!readAll(entry.path(), text)) {
            std::fprintf(stderr, "zedway-meshpack: cannot read %s\n", entry.path().c_str());
            ++failed;
            continue;
        }
        const std::uint64_t hash = zw::Mesh::sourceHash(text);
        const std::string out = zw::Mesh::binaryCachePath(cache, hash);
        if (fs::exists(out, ec)) continue;
        if (check) {
            std::printf("missing: %s (%s)\n", out.c_str(), entry.path().c_str());
            ++missing;
            continue;
        }
        std::string error;
        auto mesh = zw::Mesh::parse(text, entry.path().string(), error);
        if (!mesh) {
            std::fprintf(stderr, "zedway-meshpack: %s\n", error.c_str());
            ++failed;
            continue;
        }
        if (!writeAtomically(out, mesh->toBinary(hash))) {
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
    if (textures) {
        const int pictures = packTextures(fs::path(argv[at]) / "textures", cache, check, failed);
        if (check) missing += pictures;
        else if (pictures) std::printf("zedway-meshpack: %d decoded textures written to %s\n", pictures, cache.c_str());
    }
    return failed || missing ? 1 : 0;
}
