/*
 * Uploads CPU-side meshes, images and textures to OpenGL on first use and hands back the cached GL
 * objects on later calls, keyed by each source's id. Entries watch their source without keeping it
 * alive, so sweep() can free the GL objects of sources that have since been destroyed. A one-pixel
 * white texture stands in when an image or texture has no usable pixels. The constructor, the
 * destructor, sweep() and the lookups that upload issue GL calls, so the context must be current
 * for them.
 */
#include "engine/render/gl/GlResources.h"

#include <cstddef>

namespace zw {

GlResources::GlResources() {
    // Opaque white is neutral when multiplied, so a fallback lookup leaves a tint colour
    // unchanged.
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The default minifying filter expects mipmaps; a plain filter lets this texture work without
    // a sampler object.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenSamplers(2, samplers_);
    for (int i = 0; i < 2; ++i) {
        // Sampler 0 repeats and sampler 1 clamps. While bound to a unit, a sampler overrides the
        // filter and wrap settings of the texture there.
        const GLint wrap = i == 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        // Bilinear within the nearest mip level: half the texel reads of blending two levels,
        // which the software rasteriser pays on every ground pixel; the textures are soft enough
        // that the step between levels does not show.
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, wrap);
    }
}

GlResources::~GlResources() {
    for (auto& [id, e] : meshes_) {
        glDeleteVertexArrays(1, &e.gl.vao);
        glDeleteBuffers(1, &e.gl.vertices);
        glDeleteBuffers(1, &e.gl.indices);
    }
    for (auto& [id, e] : images_) glDeleteTextures(1, &e.id);
    for (auto& [id, e] : textures_) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
    glDeleteSamplers(2, samplers_);
}

// The returned reference points into the cache, so it must not be used after sweep() drops that
// entry. A hit ignores the mesh's current contents: changed vertices need a new id to be uploaded.
const GlMesh& GlResources::mesh(const std::shared_ptr<const Mesh>& m) {
    auto it = meshes_.find(m->id);
    if (it != meshes_.end()) return it->second.gl;
    MeshEntry e;
    e.source = m;
    glGenVertexArrays(1, &e.gl.vao);
    glGenBuffers(1, &e.gl.vertices);
    glGenBuffers(1, &e.gl.indices);
    glBindVertexArray(e.gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gl.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices.size() * sizeof(MeshVertex)), m->vertices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    // Each pointer call records the buffer currently bound to GL_ARRAY_BUFFER, so the vertex
    // buffer has to be bound first.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // A divisor of 1 advances attributes 3 to 9 once per instance instead of once per vertex. No
    // buffer is attached to them here, so an instanced draw must set their pointers on this vertex
    // array.
    for (GLuint a = 3; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // The index buffer binding is stored in the vertex array, so it is made before the array is
    // unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gl.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(std::uint32_t)),
                 m->indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return meshes_.emplace(m->id, e).first->second.gl;
}

GLuint GlResources::image(const std::shared_ptr<const Image2D>& img) {
    // The size is computed in size_t because 32768 x 32768 x 4 is 4294967296, too large for a
    // 32-bit int.
    if (!img || img->width <= 0 || img->height <= 0 ||
        img->rgba.size() < static_cast<std::size_t>(img->width) * static_cast<std::size_t>(img->height) * 4)
        return white_;
    auto& e = images_[img->id];
    // A changed version re-uploads into the same GL name, so names handed out earlier show the new
    // pixels. A hit binds nothing, so callers can't rely on the texture being bound on return.
    if (e.id && e.version == img->version) return e.id;
    if (!e.id) glGenTextures(1, &e.id);
    e.source = img;
    e.version = img->version;
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return e.id;
}

// Unlike image(), there is no version check: levels are uploaded once per id.
GLuint GlResources::texture(const std::shared_ptr<const Texture>& t) {
    if (!t || t->levels.empty()) return white_;
    auto& e = textures_[t->id];
    if (e.id) return e.id;
    glGenTextures(1, &e.id);
    e.source = t;
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::size_t i = 0; i < t->levels.size(); ++i) {
        const MipLevel& l = t->levels[i];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, l.width, l.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     l.rgba.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Three levels give a maximum of 2. Without this limit, a chain that stops before 1x1 would be
    // incomplete for mipmapped sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(t->levels.size() - 1));
    return e.id;
}

void GlResources::sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.gl.vao);
            glDeleteBuffers(1, &it->second.gl.vertices);
            glDeleteBuffers(1, &it->second.gl.indices);
            // erase() returns the next entry, since the erased iterator can't be advanced. The GL
            // names are deleted first because they are read from that entry.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    auto sweepTextures = [](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweepTextures(images_);
    sweepTextures(textures_);
}

} // namespace zw
