/*
 * Draws a prepared frame with OpenGL: the 3D views first, into the window or into a smaller buffer
 * stretched over it, then the overlay at window size. Within a view the order is clear, opaque
 * meshes, sky, shadows, see-through meshes, particles, because later steps test against the depth
 * and blend over the colour left by earlier ones. GL state carries over between steps, so depth
 * writes, scissor and sampler are put back after use. Vectors and stream buffers are kept and
 * refilled to save allocations. The GL context must be current throughout, destruction included.
 */
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/render/gl/GlApi.h"
#include <stb_image_write.h>

#include "engine/render/OverlayTrim.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlShaders.h"

namespace zw {

namespace {

// A vertex buffer refilled every frame, grown as needed.
struct StreamBuffer {
    GLuint id = 0;
    std::size_t capacity = 0;
    // Leaves the buffer bound to `target`, which callers rely on: the glVertexAttribPointer calls
    // that follow record whichever array buffer is bound.
    void upload(GLenum target, const void* data, std::size_t bytes) {
        if (!id) glGenBuffers(1, &id);
        glBindBuffer(target, id);
        if (bytes > capacity) {
            // At least doubling keeps reallocations rare while a scene grows: from 1000 bytes a
            // need of 1200 gives 2000, and a need of 5000 gives 5000.
            capacity = std::max(bytes, capacity * 2);
            glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        } else {
            // Orphan the old contents so the driver need not wait for last frame's draws.
            glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
    ~StreamBuffer() {
        if (id) glDeleteBuffers(1, &id);
    }
};

// Position, texture coordinate and colour, tightly packed. drawOverlay gives the attributes float
// offsets 0, 2 and 4, so the order here and the offsets there must change together.
struct OverlayVertex {
    float x, y, u, v, r, g, b, a;
};

void setVec3(GLint loc, const Vec3& v) { glUniform3f(loc, v.x, v.y, v.z); }
void setRgb(GLint loc, const Color& c) { glUniform3f(loc, c.r, c.g, c.b); }

} // namespace

struct GlRenderer::Impl {
    std::string error;
    struct ScenePrograms {
        GlProgram mesh[glsl::kMeshVariants]; // bit 0: textured, bit 1: lit per pixel
        GlProgram particle, shadow, sky, sun;
    };
    ScenePrograms programs[2];          // plain, and veiled (see glsl::veiled)
    // Points into `programs` of this same object, so an Impl must stay where it was made; the
    // renderer holds it by unique_ptr.
    ScenePrograms* scene = &programs[0]; // this frame's
    GlProgram overlay;
    GlResources resources;
    StreamBuffer instances, particleVerts, shadowVerts, overlayVerts, skyVerts;
    GLuint quadIndices = 0;          // 0 1 2 0 2 3 per quad, shared by particles and overlay
    std::size_t quadIndexCapacity = 0;
    GLuint particleVao = 0, overlayVao = 0, skyVao = 0, sunVao = 0, sunQuad = 0;
    std::vector<float> skyGridData;
    std::vector<float> instanceData;
    std::vector<OverlayVertex> overlayData;
    float brightness = 1; // of this frame's 3D views, see leadingVeil
    std::uint64_t frames = 0;
    // The smaller buffer of a render scale below 1.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    // Fragments the 3D views wrote, counted by queries read a few frames later, when ready.
    static constexpr int kQueries = 4;
    // A ring of queries, because a result arrives some frames after its draw and waiting for it
    // would stall the processor on the GPU. Each slot is reused once its count has been read.
    GLuint queries[kQueries] = {};
    bool queryPending[kQueries] = {};
    std::uint64_t querySeq[kQueries] = {}; // the frame each counted
    std::uint64_t lastSeq = 0;
    int queryNext = 0;
    double lastFragments = -1;

    // Makes the buffer the scaled 3D views are drawn into, and does nothing while the size stays
    // the same. The three GL objects are created once; a new size only replaces their storage.
    // Renderbuffers are enough, as the result is copied to the window and not sampled as a
    // texture.
    void ensureSceneBuffer(int w, int h) {
        if (sceneFbo && sceneW == w && sceneH == h) return;
        if (!sceneFbo) {
            glGenFramebuffers(1, &sceneFbo);
            glGenRenderbuffers(1, &sceneColor);
            glGenRenderbuffers(1, &sceneDepth);
        }
        sceneW = w;
        sceneH = h;
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        // Leaves the window bound, so draw has to bind the scene buffer itself after this call.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Begins counting this frame's fragments; reads whichever earlier count has come in.
    void beginCount() {
#ifndef __EMSCRIPTEN__ // WebGL counts only whether any sample passed
        if (!queries[0]) glGenQueries(kQueries, queries);
        for (int i = 0; i < kQueries; ++i) {
            if (!queryPending[i]) continue;
            GLuint ready = 0;
            glGetQueryObjectuiv(queries[i], GL_QUERY_RESULT_AVAILABLE, &ready);
            if (!ready) continue;
            GLuint64 n = 0;
            glGetQueryObjectui64v(queries[i], GL_QUERY_RESULT, &n);
            queryPending[i] = false;
            // Slots are visited by index and not by age. If slot 0 holds frame 9 and slot 1 frame
            // 6, the second must not replace the newer count.
            if (querySeq[i] < lastSeq) continue; // the newest finished count is kept
            lastSeq = querySeq[i];
            lastFragments = static_cast<double>(n);
        }
        // The next slot is the one begun longest ago, and beginning it again would throw away a
        // count not yet read.
        if (queryPending[queryNext]) return; // all still in flight: this frame goes uncounted
        glBeginQuery(GL_SAMPLES_PASSED, queries[queryNext]);
        queryPending[queryNext] = true;
        // `frames` goes up at the end of draw, so this is the number the current frame will have.
        // Starting at 1 keeps it above the initial lastSeq.
        querySeq[queryNext] = frames + 1;
        counting = true;
#endif
    }
    void endCount() {
#ifndef __EMSCRIPTEN__
        // When beginCount skipped this frame no query is open, and glEndQuery would be a GL error.
        if (!counting) return;
        glEndQuery(GL_SAMPLES_PASSED);
        counting = false;
        queryNext = (queryNext + 1) % kQueries;
#endif
    }
    bool counting = false;

    // Grows the shared index buffer to cover at least `quads` quads. The element array binding
    // belongs to the vertex array, so call this with the intended one bound; callers bind
    // quadIndices again afterwards because the early return leaves the binding alone.
    void ensureQuadIndices(std::size_t quads) {
        if (quads <= quadIndexCapacity) return;
        quadIndexCapacity = std::max<std::size_t>(quads, quadIndexCapacity * 2);
        std::vector<std::uint32_t> idx;
        idx.reserve(quadIndexCapacity * 6);
        // Quad 1 gets 4 5 6 4 6 7. The pattern repeats from quad 0, so a run starting at quad i
        // begins at index i × 6, which drawOverlay uses.
        for (std::uint32_t q = 0; q < quadIndexCapacity; ++q)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(q * 4 + k);
        if (!quadIndices) glGenBuffers(1, &quadIndices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    }

    // The program must be in use already, since glUniform writes to the current one.
    void setFog(GlProgram& p, const SceneLighting& l, const Vec3& cameraPos) {
        glUniform1i(p.uniform("uFog"), l.fog ? 1 : 0);
        setRgb(p.uniform("uFogColor"), l.fogColor);
        glUniform2f(p.uniform("uFogRange"), l.fogStart, l.fogEnd);
        const float span = l.fogEnd - l.fogStart;
        // A slope and an offset that turn distance into a fog share without a division per pixel.
        // For fog from 50 to 200 they are 1/150 and -1/3, so a distance of 125 gives 0.5. An empty
        // or reversed range sends zeros, which avoids dividing by zero.
        if (l.fog && span > 0) glUniform2f(p.uniform("uFogLine"), 1.0f / span, -l.fogStart / span);
        else glUniform2f(p.uniform("uFogLine"), 0.0f, 0.0f);
        setVec3(p.uniform("uCameraPosition"), cameraPos);
    }

    // A software rasteriser starts on a frame's pixels only once its triangles are handed over,
    // and sorting them into screen tiles on this thread takes about as long as the rasterising:
    // handed over every so many triangles, the first part is drawn while the rest is sorted,
    // instead of the two taking turns. Each hand-over costs a pass over the window's tiles, so
    // not much more often than this.
    static constexpr std::size_t kFlushTriangles = 15000;
    std::size_t trianglesQueued = 0; // since the last hand-over, this frame

    // Draws one list of batches out of the shared instance buffer. `firstFloat` is where the
    // list's first instance lies, and batches must come in the order drawView copied them, because
    // the position is found by adding up their sizes. Blending, culling and depth state are left
    // to the caller.
    void drawBatches(const std::vector<DrawBatch>& batches, std::size_t firstFloat) {
        std::size_t offset = firstFloat;
        int current = -1;
        for (const DrawBatch& b : batches) {
            const GlMesh& gm = resources.mesh(b.mesh);
            glBindVertexArray(gm.vao);
            // The attribute pointers record this binding. They are set anew for each batch because
            // the vertex array belongs to the mesh, which other batches may draw with other
            // instances, and OpenGL 3.3 has no base instance to pass to the draw.
            glBindBuffer(GL_ARRAY_BUFFER, instances.id);
            const auto stride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
            for (GLuint c = 0; c < 4; ++c)
                glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>((offset + c * 4) * sizeof(float)));
            for (GLuint c = 0; c < 3; ++c)
                glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>((offset + 16 + c * 3) * sizeof(float)));
            const Material& m = *b.material;
            // Past the low-detail distance a highlight is a pixel or two: lit per vertex instead.
            const int variant = (m.texture ? 1 : 0) | (m.specular > 0 && !b.far ? 2 : 0);
            // A textured shiny material uses variant 3 when near and 1 when far; an untextured
            // dull one uses 0.
            GlProgram& mesh = scene->mesh[variant];
            // Switching programs is skipped between batches of the same variant. `current` starts
            // at -1, so the first batch makes the switch whatever program was in use before. The
            // uniforms below depend on this, as they go to the current program.
            if (variant != current) {
                mesh.use();
                current = variant;
            }
            const Color& base = m.baseColor();
            glUniform4f(mesh.uniform("uColor"), base.r, base.g, base.b, base.a);
            glUniform1f(mesh.uniform("uSpecular"), m.specular);
            setRgb(mesh.uniform("uEmission"), m.emission);
            glUniform1f(mesh.uniform("uEmissionFromTexture"), m.emissionFromTexture ? 1.0f : 0.0f);
            glUniform2f(mesh.uniform("uTiling"), m.tiling.x, m.tiling.y);
            glUniform1i(mesh.uniform("uWorldUv"), m.texture && m.worldMapping ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, resources.texture(m.texture));
            glBindSampler(0, m.texture ? resources.sampler(m.wrap) : 0);
            const SubMesh& s = b.mesh->subMeshes[b.subMesh];
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(static_cast<std::size_t>(s.firstIndex) * 4),
                                    static_cast<GLsizei>(b.instanceCount()));
            // Instances count in full: a 12-triangle box drawn 1250 times reaches 15000 and is
            // handed over. The count carries on between lists and views, and draw resets it for
            // the frame.
            trianglesQueued += s.indexCount / 3 * b.instanceCount();
            if (trianglesQueued >= kFlushTriangles) {
                glFlush();
                trianglesQueued = 0;
            }
            // Counted in floats, not in instances or bytes; the byte offset is worked out where
            // the pointers are set.
            offset += b.instances.size();
        }
    }

    // Fills what the opaque meshes left uncovered: first the dome, as a grid of screen cells, then
    // the sun as a small blended square. Coming after the opaque meshes spares shading sky that
    // they would hide.
    void drawSky(const CameraView& v, const SceneLighting& l) {
        if (!skyVao) {
            glGenVertexArrays(1, &skyVao);
            const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
            glGenVertexArrays(1, &sunVao);
            glBindVertexArray(sunVao);
            glGenBuffers(1, &sunQuad);
            glBindBuffer(GL_ARRAY_BUFFER, sunQuad);
            glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        }
        // The light's direction is the way the light travels, so the sun stands the opposite way.
        const Vec3 sunDir = (l.lightDirection * -1.0f).normalized();
        // A view direction is forward + x·right/P00 + y·up/P11 for a pixel at (x, y) in NDC.
        const float sx = v.projection.at(0, 0) != 0 ? 1.0f / v.projection.at(0, 0) : 1.0f;
        const float sy = v.projection.at(1, 1) != 0 ? 1.0f / v.projection.at(1, 1) : 1.0f;
        // Triangles over a 16 × 16 grid of the window. With fog the dome is the flat fog colour
        // well below the horizon, which the clear already gave, so those cells are left out.
        constexpr int kCells = 16;
        auto at = [](int i) { return -1.0f + 2.0f * static_cast<float>(i) / kCells; };
        // Below the horizon the fogged dome is the fog colour plus the sun's haze; with the sun
        // high enough the haze stays above the horizon (under 1/512 there), so every cell wholly
        // below it is left out, not only those deep below.
        const float sunCos = sunDir.y > 0 ? std::sqrt(std::max(0.0f, 1 - sunDir.y * sunDir.y)) : 1.0f;
        // sunCos is the largest cosine a direction on or below the horizon can make with the sun,
        // so this bounds the haze there. With white light of 1 and sunDir.y at 0.6 it is 0.8,
        // whose 32nd power times 0.2 is about 0.00016, below 1/512, so the limit is the horizon.
        // At 0.3 the haze is about 0.044 and the limit drops to -0.3, some 17 degrees down.
        float haze = sunCos;
        for (int i = 0; i < 5; ++i) haze *= haze; // ^32, as the sky pass has it
        haze *= 0.2f * std::max({l.lightColor.r, l.lightColor.g, l.lightColor.b});
        const float below = haze < 1.0f / 512 ? 0.0f : -0.3f;
        auto deepBelow = [&](float x, float y) {
            const Vec3 d = v.forward + v.right * (x * sx) + v.up * (y * sy);
            // Compared with the length so that `d` need not be normalized: d.y / |d| is the sine
            // of the angle above the horizon.
            return d.y < below * d.magnitude();
        };
        skyGridData.clear();
        for (int y = 0; y < kCells; ++y)
            for (int x = 0; x < kCells; ++x) {
                // Testing four corners is enough for the whole cell, because the directions below
                // the limit form a convex cone. A cell the limit cuts through is kept.
                if (l.fog && deepBelow(at(x), at(y)) && deepBelow(at(x + 1), at(y)) && deepBelow(at(x), at(y + 1)) &&
                    deepBelow(at(x + 1), at(y + 1)))
                    continue;
                // Two triangles per cell. Neighbouring cells compute shared corners from the same
                // expression, so no gaps open between them.
                for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}) {
                    skyGridData.push_back(at(x + dx));
                    skyGridData.push_back(at(y + dy));
                }
            }
        glBindVertexArray(skyVao);
        if (!skyGridData.empty()) skyVerts.upload(GL_ARRAY_BUFFER, skyGridData.data(), skyGridData.size() * sizeof(float));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        scene->sky.use();
        glUniform1f(scene->sky.uniform("uBrightness"), brightness);
        setVec3(scene->sky.uniform("uRight"), v.right * sx);
        setVec3(scene->sky.uniform("uUp"), v.up * sy);
        setVec3(scene->sky.uniform("uForward"), v.forward);
        setRgb(scene->sky.uniform("uZenith"), l.skyZenith);
        setRgb(scene->sky.uniform("uHorizon"), l.skyHorizon);
        // Below the horizon the dome darkens towards the ground's own light.
        setRgb(scene->sky.uniform("uGround"), l.fog ? l.fogColor : l.groundAmbient * 1.6f);
        setVec3(scene->sky.uniform("uSunDirection"), sunDir);
        setRgb(scene->sky.uniform("uSunColor"), l.lightColor);
        // Only where the depth buffer still holds the far plane.
        glEnable(GL_DEPTH_TEST);
        // A fragment on the far plane ties with the cleared depth, and GL_LESS would reject it.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        if (!skyGridData.empty()) glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(skyGridData.size() / 2));
        const bool lit = l.lightColor.r + l.lightColor.g + l.lightColor.b > 0.0f;
        // A cosine of 1 is a disc of no size, and a black light has no disc to show.
        if (lit && l.sunDiscCos < 1.0f) {
            // The disc's radius as a tangent, the square a little larger for its soft rim.
            const float radius = std::sqrt(std::max(0.0f, 1 - l.sunDiscCos * l.sunDiscCos)) / l.sunDiscCos / 0.76f;
            // Two axes across the sun's direction for the square. With the sun straight overhead
            // or underfoot the cross product vanishes and could not be normalized, so the world's
            // right stands in.
            Vec3 right = Vec3::cross(Vec3::up(), sunDir);
            if (right.sqrMagnitude() < 1e-6f) right = Vec3::right();
            right = right.normalized();
            const Vec3 up = Vec3::cross(sunDir, right).normalized();
            glBindVertexArray(sunVao);
            scene->sun.use();
            glUniform1f(scene->sun.uniform("uBrightness"), brightness);
            glUniformMatrix4fv(scene->sun.uniform("uViewProjection"), 1, GL_FALSE, v.viewProjection.m.data());
            setVec3(scene->sun.uniform("uCameraPosition"), v.position);
            setVec3(scene->sun.uniform("uSunDirection"), sunDir);
            setVec3(scene->sun.uniform("uSunRight"), right * radius);
            setVec3(scene->sun.uniform("uSunUp"), up * radius);
            setRgb(scene->sun.uniform("uSunColor"), l.lightColor);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            glDisable(GL_BLEND);
        }
        // glClear obeys the depth mask: left off, the next view or frame would keep the old depth.
        glDepthMask(GL_TRUE);
    }

    // Soft quads: blob shadows lying on the ground (rounded rectangles) or camera-facing puffs.
    void drawSoftQuads(const std::vector<BillboardVertex>& verts, StreamBuffer& buffer, const CameraView& v,
                       const SceneLighting& l, bool lyingOnGround) {
        // Four vertices make a quad, in the order the shared indices expect.
        const std::size_t quads = verts.size() / 4;
        if (!particleVao) glGenVertexArrays(1, &particleVao);
        // Shadows and particles share this vertex array but not the vertex buffer, so the pointers
        // below are set again on each call, after the upload has bound the right one.
        glBindVertexArray(particleVao);
        ensureQuadIndices(quads);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
        buffer.upload(GL_ARRAY_BUFFER, verts.data(), verts.size() * sizeof(BillboardVertex));
        const auto stride = static_cast<GLsizei>(sizeof(BillboardVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BillboardVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BillboardVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BillboardVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BillboardVertex, groundY)));
        GlProgram& p = lyingOnGround ? scene->shadow : scene->particle;
        p.use();
        glUniformMatrix4fv(p.uniform("uViewProjection"), 1, GL_FALSE, v.viewProjection.m.data());
        glUniform1f(p.uniform("uInner"), lyingOnGround ? 0.0f : 0.5f);
        glUniform1f(p.uniform("uBox"), 0.7f);
        glUniform1f(p.uniform("uBrightness"), brightness);
        setFog(p, l, v.position);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Soft quads are tested against the depth but do not write it, so overlapping ones blend
        // instead of cutting each other out.
        glDepthMask(GL_FALSE);
        if (lyingOnGround) {
            // Pulled towards the camera in depth so the ground it lies on never shows through.
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-2.0f, -4.0f);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
        // Harmless when it was not enabled, and keeps the shadow offset from reaching later draws.
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
    }

    // Draws one camera's view into whichever framebuffer and viewport draw has set. Views run in
    // list order; one that does not clear colour is laid over the earlier ones, with a fresh depth
    // buffer so their geometry does not hide its own.
    void drawView(const CameraView& v, const FrameData& frame) {
        const SceneLighting& l = frame.lighting;
        if (v.clearColorBuffer) {
            // Under a sky the clear gives the fog colour the dome has far below the horizon.
            Color c = v.drawSky ? (l.fog ? l.fogColor : l.skyHorizon) : v.clearColor;
            // Capped at 1 before darkening, so a fade starts from the colour the screen can show:
            // 1.5 at half brightness gives 0.5, not 0.75.
            c = Color{std::min(c.r, 1.0f) * brightness, std::min(c.g, 1.0f) * brightness, std::min(c.b, 1.0f) * brightness, c.a};
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        // All instance data of the view in one upload.
        instanceData.clear();
        // Opaque first, then transparent, in list order. drawBatches walks the same order, and
        // opaqueFloats below marks where the second part begins.
        for (const auto* list : {&v.opaque, &v.transparent})
            for (const DrawBatch& b : *list) instanceData.insert(instanceData.end(), b.instances.begin(), b.instances.end());
        std::size_t opaqueFloats = 0;
        if (!instanceData.empty()) {
            instances.upload(GL_ARRAY_BUFFER, instanceData.data(), instanceData.size() * sizeof(float));
            // Uniform values stay with their program, so the ones shared by the whole view are set
            // once here in each variant, and drawBatches adds only those of the material.
            for (GlProgram& mesh : scene->mesh) {
                mesh.use();
                glUniform1f(mesh.uniform("uBrightness"), brightness);
                glUniformMatrix4fv(mesh.uniform("uViewProjection"), 1, GL_FALSE, v.viewProjection.m.data());
                setVec3(mesh.uniform("uLightDirection"), l.lightDirection.normalized());
                setRgb(mesh.uniform("uLightColor"), l.lightColor);
                setRgb(mesh.uniform("uAmbient"), l.ambient);
                setRgb(mesh.uniform("uGroundAmbient"), l.groundAmbient);
                setFog(mesh, l, v.position);
                glUniform1i(mesh.uniform("uTexture"), 0);
            }
            glActiveTexture(GL_TEXTURE0);
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_TRUE);
            glEnable(GL_CULL_FACE);
            glDisable(GL_BLEND);
            drawBatches(v.opaque, 0);
            for (const DrawBatch& b : v.opaque) opaqueFloats += b.instances.size();
        }
        if (v.drawSky) drawSky(v, l);
        // Shadows darken the opaque ground before anything see-through is laid over it.
        if (!frame.shadows.empty()) drawSoftQuads(frame.shadows, shadowVerts, v, l, true);
        if (!v.transparent.empty()) {
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            drawBatches(v.transparent, opaqueFloats);
            glDepthMask(GL_TRUE);
        }
        // A bound sampler object overrides the texture's own filtering and wrapping, so the last
        // material's must not stay on the unit.
        glBindSampler(0, 0);
        if (!v.particles.empty()) drawSoftQuads(v.particles, particleVerts, v, l, false);
    }

    // Per picture, by id: the version its bounds were found for.
    std::unordered_map<std::uint64_t, std::pair<std::uint32_t, OpaqueBounds>> opaque;
    // Finds the showing part of a picture once per version and remembers it. The reference holds
    // until the next call, which may empty the table, so use it at once.
    const OpaqueBounds& opaqueBoundsOf(const Image2D& image) {
        if (opaque.size() > 4096) opaque.clear(); // pictures come and go; a fresh look is cheap
        auto [it, fresh] = opaque.try_emplace(image.id);
        if (fresh || it->second.first != image.version) it->second = {image.version, opaqueBounds(image)};
        return it->second.second;
    }

    // skip: leading quads already accounted for (a veil folded into the views' brightness).
    void drawOverlay(const DrawList2D& list, int width, int height, std::size_t skip) {
        // Nothing left after the folded veil: no state is touched.
        if (list.quads.size() <= skip) return;
        overlayData.clear();
        overlayData.reserve(list.quads.size() * 4);
        // Each listed quad yields four vertices, even when skipped or empty, so quad i keeps its
        // place in the vertex and index buffers.
        for (std::size_t k = 0; k < list.quads.size(); ++k) {
            Quad2D q = list.quads[k];
            if (k < skip) q.max = q.min;
            // Only the part of a picture that shows is blended; a quad of nothing is drawn
            // degenerate, so the runs below keep their counts.
            if (q.image && !trimToOpaque(q, opaqueBoundsOf(*q.image))) q.max = q.min;
            const Color& c = q.color;
            const std::array<Vec2, 4> corner = q.corners();
            // Corners 0 and 1 take the larger v and corners 2 and 3 the smaller, since picture
            // rows run from the top while the projection's y starts from 0 at the bottom of the
            // window.
            overlayData.push_back({corner[0].x, corner[0].y, q.uvMin.x, q.uvMax.y, c.r, c.g, c.b, c.a});
            overlayData.push_back({corner[1].x, corner[1].y, q.uvMax.x, q.uvMax.y, c.r, c.g, c.b, c.a});
            overlayData.push_back({corner[2].x, corner[2].y, q.uvMax.x, q.uvMin.y, c.r, c.g, c.b, c.a});
            overlayData.push_back({corner[3].x, corner[3].y, q.uvMin.x, q.uvMin.y, c.r, c.g, c.b, c.a});
        }
        if (!overlayVao) glGenVertexArrays(1, &overlayVao);
        glBindVertexArray(overlayVao);
        // After the vertex array is bound, because growing the indices changes the element binding
        // of whichever one is current.
        ensureQuadIndices(list.quads.size());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
        overlayVerts.upload(GL_ARRAY_BUFFER, overlayData.data(), overlayData.size() * sizeof(OverlayVertex));
        const auto stride = static_cast<GLsizei>(sizeof(OverlayVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
        overlay.use();
        glBindSampler(0, 0); // UI pictures keep their own clamped, unmipmapped filtering
        const Mat4 proj = Mat4::ortho(0, static_cast<float>(width), 0, static_cast<float>(height));
        glUniformMatrix4fv(overlay.uniform("uProjection"), 1, GL_FALSE, proj.m.data());
        glUniform1i(overlay.uniform("uTexture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Runs of quads with the same picture and clip go in one draw.
        std::size_t i = skip;
        // Only neighbours are joined, since blended quads must keep the list's order: pictures A A
        // B A take three draws, not two.
        while (i < list.quads.size()) {
            const Quad2D& first = list.quads[i];
            std::size_t j = i + 1;
            while (j < list.quads.size() && list.quads[j].image == first.image && list.quads[j].clipMin == first.clipMin &&
                   list.quads[j].clipMax == first.clipMax)
                ++j;
            // A maximum below the minimum on either axis means the quad has no clip. Equal edges
            // are still a clip, and one on whole pixels lets nothing through.
            const bool clipped = first.clipMax.x >= first.clipMin.x && first.clipMax.y >= first.clipMin.y;
            if (clipped) {
                glEnable(GL_SCISSOR_TEST);
                // Rounded outwards so pixels partly inside are kept: 10.4 to 20.2 becomes 10 to
                // 21, a width of 11.
                const int x0 = static_cast<int>(std::floor(first.clipMin.x)), y0 = static_cast<int>(std::floor(first.clipMin.y));
                const int x1 = static_cast<int>(std::ceil(first.clipMax.x)), y1 = static_cast<int>(std::ceil(first.clipMax.y));
                // glScissor rejects negative sizes with an error and would keep the previous
                // rectangle.
                glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, resources.image(first.image));
            // The last argument is a byte offset into the index buffer: a run starting at quad 3
            // begins at index 18, byte 72.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((j - i) * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(i * 6 * sizeof(std::uint32_t)));
            i = j;
        }
        glDisable(GL_SCISSOR_TEST);
    }
};

// Builds the programs and sets the fixed culling and depth state. A failure does not throw: the
// first message is kept for error(), ok() turns false and draw does nothing from then on.
GlRenderer::GlRenderer(int width, int height) : impl_(std::make_unique<Impl>()), width_(width), height_(height) {
    std::string err;
    // One full set for each value of `veil`, so draw picks a set by pointer. The loops stop at the
    // first error, which keeps a later build from replacing its message.
    for (int veil = 0; veil < 2 && err.empty(); ++veil) {
        Impl::ScenePrograms& set = impl_->programs[veil];
        for (int variant = 0; variant < glsl::kMeshVariants && err.empty(); ++variant) {
            const std::string vertex = glsl::meshVertex(variant), fragment = glsl::veiled(glsl::meshFragment(variant), veil);
            if (!set.mesh[variant].build(vertex.c_str(), fragment.c_str(), err)) break;
        }
        const std::string softVertex = glsl::particleVertex(), puff = glsl::veiled(glsl::particleFragment(false), veil),
                          box = glsl::veiled(glsl::particleFragment(true), veil),
                          sky = glsl::veiled(glsl::kSkyFragment, veil), sun = glsl::veiled(glsl::kSunFragment, veil);
        if (err.empty() && (!set.particle.build(softVertex.c_str(), puff.c_str(), err) ||
                            !set.shadow.build(softVertex.c_str(), box.c_str(), err) ||
                            !set.sky.build(glsl::kSkyVertex, sky.c_str(), err) ||
                            !set.sun.build(glsl::kSunVertex, sun.c_str(), err)))
            break;
    }
    if (err.empty()) impl_->overlay.build(glsl::kOverlayVertex, glsl::kOverlayFragment, err);
    if (!err.empty()) impl_->error = err;
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
}

// Frees the names Impl holds as bare numbers. This runs before impl_ is destroyed, whose stream
// buffers then delete their own, so the context has to outlive the whole object.
GlRenderer::~GlRenderer() {
    if (impl_->sceneFbo) glDeleteFramebuffers(1, &impl_->sceneFbo);
    if (impl_->sceneColor) glDeleteRenderbuffers(1, &impl_->sceneColor);
    if (impl_->sceneDepth) glDeleteRenderbuffers(1, &impl_->sceneDepth);
#ifndef __EMSCRIPTEN__
    if (impl_->queries[0]) glDeleteQueries(Impl::kQueries, impl_->queries);
#endif
    if (impl_->particleVao) glDeleteVertexArrays(1, &impl_->particleVao);
    if (impl_->overlayVao) glDeleteVertexArrays(1, &impl_->overlayVao);
    if (impl_->skyVao) glDeleteVertexArrays(1, &impl_->skyVao);
    if (impl_->sunVao) glDeleteVertexArrays(1, &impl_->sunVao);
    if (impl_->sunQuad) glDeleteBuffers(1, &impl_->sunQuad);
    if (impl_->quadIndices) glDeleteBuffers(1, &impl_->quadIndices);
}

bool GlRenderer::ok() const { return impl_->error.empty(); }
const std::string& GlRenderer::error() const { return impl_->error; }

// A minimised window may report 0; a side of at least 1 keeps the viewport and buffer sizes
// usable. The scene buffer follows at the next scaled draw.
void GlRenderer::resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

// Just recorded; the next draw works out the smaller size from it.
void GlRenderer::setRenderScale(float scale) { scale_ = std::clamp(scale, 0.1f, 1.0f); }

// -1 until the first query result arrives, which in a browser build does not happen. Otherwise the
// count belongs to a frame some way back, not the one just drawn.
double GlRenderer::fragmentsDrawn() const { return impl_->lastFragments; }

// Draws the views, stretches them if scaled, then lays the overlay on top. Fragment counting
// encloses the views alone, so the overlay's pixels are not in it.
void GlRenderer::draw(const FrameData& frame) {
    if (!ok()) return;
    // The scissor test would limit the clears and the stretching copy as well as the draws.
    glDisable(GL_SCISSOR_TEST);
    if (frame.views.empty()) {
        glViewport(0, 0, width_, height_);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Drawn smaller, the 3D views shade fewer pixels; stretched over the window afterwards.
    const int sw = std::max(1, static_cast<int>(std::lround(width_ * scale_)));
    const int sh = std::max(1, static_cast<int>(std::lround(height_ * scale_)));
    // Compared in whole pixels, so a scale that rounds back to the window's size draws straight
    // into it. At 0.75 a 1280 × 720 window gets a 960 × 540 buffer.
    const bool scaled = !frame.views.empty() && (sw != width_ || sh != height_);
    if (scaled) {
        impl_->ensureSceneBuffer(sw, sh);
        glBindFramebuffer(GL_FRAMEBUFFER, impl_->sceneFbo);
    }
    glViewport(0, 0, scaled ? sw : width_, scaled ? sh : height_);
    if (!frame.views.empty()) impl_->beginCount();
    // A fade from black over the whole window is drawn as a darker view, not a blended layer.
    const LeadingVeil veil = frame.overlay && !frame.views.empty() ? leadingVeil(*frame.overlay, width_, height_) : LeadingVeil{};
    // Set before any view is drawn, as the clear colour and the scene programs both read it. The
    // matching program set and the overlay's skip below go by the same `folded`, so the fade is
    // applied once.
    impl_->brightness = veil.brightness;
    impl_->trianglesQueued = 0;
    impl_->scene = &impl_->programs[veil.folded ? 1 : 0];
    for (const CameraView& v : frame.views) impl_->drawView(v, frame);
    impl_->endCount();
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Colour alone is copied: linear filtering is not allowed for depth, and the overlay is
        // drawn without a depth test.
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Back to the window's full size, since the views may have used a smaller viewport and the
    // overlay is laid out in window pixels.
    glViewport(0, 0, width_, height_);
    if (frame.overlay) impl_->drawOverlay(*frame.overlay, width_, height_, veil.folded ? 1 : 0);
    // Unbound so that an element buffer bound elsewhere later does not change the overlay's vertex
    // array.
    glBindVertexArray(0);
    // Counted up before the test, so the first sweep comes after frame 120 and not on the first
    // frame.
    if (++impl_->frames % 120 == 0) impl_->resources.sweep();
}

// Reads the window's back buffer, so it has to run after draw and before the swap, when the
// contents become undefined.
void GlRenderer::readPixels(std::vector<std::uint8_t>& rgba) const {
    const auto w = static_cast<std::size_t>(width_), h = static_cast<std::size_t>(height_);
    std::vector<std::uint8_t> bottomUp(w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    // GL returns the bottom row first and pictures start at the top: with 3 rows, row 0 comes from
    // row 2.
    for (std::size_t y = 0; y < h; ++y) std::memcpy(&rgba[y * w * 4], &bottomUp[(h - 1 - y) * w * 4], w * 4);
    // The window's alpha channel means nothing in a picture of it.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

bool GlRenderer::screenshot(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> rgba;
    readPixels(rgba);
    if (!stbi_write_png(path.c_str(), width_, height_, 4, rgba.data(), width_ * 4)) {
        error = path + ": cannot write the screenshot";
        return false;
    }
    return true;
}

} // namespace zw
