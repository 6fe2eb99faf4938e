// GPU copies of meshes and images, made on first use and freed once the CPU original is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/core/DrawList2D.h"
#include "engine/render/Mesh.h"

namespace zw {

struct GlMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
};

class GlResources {
public:
    GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;
    ~GlResources();

    // The mesh's vertex array; its instance attributes (3–9) are pointed per draw.
    const GlMesh& mesh(const std::shared_ptr<const Mesh>& m);
    // A texture of the image (re-uploaded when its version changes). `tiled`: repeat and
    // mipmaps, for surfaces; else clamped, for the overlay.
    GLuint texture(const std::shared_ptr<const Image2D>& img, bool tiled);
    GLuint white() const { return white_; }
    // Frees GPU copies whose originals have been dropped.
    void sweep();

private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> source;
        GlMesh gl;
    };
    struct TextureEntry {
        std::weak_ptr<const Image2D> source;
        GLuint id = 0;
        std::uint32_t version = 0;
    };
    std::unordered_map<std::uint64_t, MeshEntry> meshes_;
    std::unordered_map<std::uint64_t, TextureEntry> textures_[2];
    GLuint white_ = 0;
};

} // namespace zw
