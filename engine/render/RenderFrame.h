// What one frame draws, worked out on the CPU (cameras, culling, batching, particles) and
// handed to a backend. Kept apart from GL so culling and batching can be tested headless.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/DrawList2D.h"
#include "engine/math/Color.h"
#include "engine/render/Mat4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace zw {

class World;
class Camera;

// Per drawn object: the world matrix (16 floats, column-major) then the normal matrix (9).
inline constexpr std::size_t kInstanceFloats = 25;

// Every visible object sharing one mesh, sub-mesh and material: one instanced draw.
struct DrawBatch {
    std::shared_ptr<const Mesh> mesh;
    std::uint32_t subMesh = 0;
    std::shared_ptr<const Material> material;
    std::vector<float> instances; // kInstanceFloats per object
    float sortDistance = 0;       // transparent batches draw far to near
    std::size_t instanceCount() const { return instances.size() / kInstanceFloats; }
};

struct BillboardVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

struct CameraView {
    Mat4 view, projection, viewProjection;
    Vec3 position, right, up, forward;
    bool clearColorBuffer = true;
    Color clearColor;
    std::vector<DrawBatch> opaque;      // sorted by mesh then material
    std::vector<DrawBatch> transparent; // one object each, far to near
    std::vector<BillboardVertex> particles; // four per particle (a quad facing the camera)
};

struct SceneLighting {
    Vec3 lightDirection{0.3f, -1.0f, 0.5f}; // direction the light travels
    Color lightColor{0, 0, 0, 1};           // colour × intensity; black when there is no light
    Color ambient{0.35f, 0.37f, 0.42f, 1};
    bool fog = false;
    Color fogColor;
    float fogStart = 0, fogEnd = 1;
};

struct FrameStats {
    std::size_t renderers = 0; // live mesh renderers looked at, summed over cameras
    std::size_t culled = 0;    // of those, outside the view
    std::size_t drawn = 0;
    std::size_t batches = 0;   // instanced draws of meshes
    std::size_t triangles = 0;
    std::size_t particles = 0;
    std::size_t overlayQuads = 0;
};

struct FrameData {
    int width = 0, height = 0;
    SceneLighting lighting;
    std::vector<CameraView> views; // in drawing order; none: the window is cleared to black
    const DrawList2D* overlay = nullptr;
    FrameStats stats;
};

// Gathers cameras, light, settings and every live renderer and particle effect of the world.
void buildFrame(World& world, int width, int height, FrameData& out);
// One camera's view: culls against its frustum and batches what is left.
void buildView(World& world, const Camera& camera, CameraView& out, FrameStats& stats);

} // namespace zw
