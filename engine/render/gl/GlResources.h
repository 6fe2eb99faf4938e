// GPU copies of meshes and images, made on first use and freed once the CPU original is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/gl/GlApi.h"

#include "engine/core/DrawList2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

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
    // A texture of the UI image (re-uploaded when its version changes): clamped, no mipmaps.
    GLuint image(const std::shared_ptr<const Image2D>& img);
    // A surface texture with every level of its chain; the white pixel when there is none.
    GLuint texture(const std::shared_ptr<const Texture>& t);
    // Trilinear filtering and the wrap mode, bound beside a surface texture. No anisotropic
    // filtering: it costs the software rasteriser far more than it shows at racing speed.
    GLuint sampler(TextureWrap wrap) const { return samplers_[wrap == TextureWrap::Clamp ? 1 : 0]; }
    GLuint white() const { return white_; }
    // Frees GPU copies whose originals have been dropped.
    void sweep();

private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> source;
        GlMesh gl;
    };
    struct ImageEntry {
        std::weak_ptr<const Image2D> source;
        GLuint id = 0;
        std::uint32_t version = 0;
    };
    struct TextureEntry {
        std::weak_ptr<const Texture> source;
        GLuint id = 0;
    };
    std::unordered_map<std::uint64_t, MeshEntry> meshes_;
    std::unordered_map<std::uint64_t, ImageEntry> images_;
    std::unordered_map<std::uint64_t, TextureEntry> textures_;
    GLuint white_ = 0;
    GLuint samplers_[2] = {0, 0};
};

} // namespace zw
