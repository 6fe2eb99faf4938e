// What one frame draws, worked out on the CPU (cameras, culling, batching, particles) and
// handed to a backend. Kept apart from GL so culling and batching can be tested headless.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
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
class SceneObject;
class MeshRenderer;

// Where the ground is under a point: the nearest surface straight down from `from` within
// `maxDistance`, skipping whatever belongs to `caster` itself. The renderer knows no physics,
// so the app hands it one of these; false when nothing is there.
struct GroundHit {
    Vec3 point;
    Vec3 normal{0, 1, 0};
};
using GroundProbe = std::function<bool(const SceneObject& caster, const Vec3& from, float maxDistance, GroundHit& hit)>;

// Per drawn object: the world matrix (16 floats, column-major) then the normal matrix (9).
inline constexpr std::size_t kInstanceFloats = 25;

// Every visible object sharing one mesh, sub-mesh and material: one instanced draw.
struct DrawBatch {
    std::shared_ptr<const Mesh> mesh;
    std::uint32_t subMesh = 0;
    std::shared_ptr<const Material> material;
    std::vector<float> instances; // kInstanceFloats per object
    // Transparent batches draw far to near by it (their centre along the view); opaque ones
    // near to far (the distance from the camera to their nearest object's bounds).
    float sortDistance = 0;
    // Every object of it lies wholly past the low-detail distance: a backend may shade it the
    // cheap way (no highlight), as it is too far off for one to show.
    bool far = false;
    std::size_t instanceCount() const { return instances.size() / kInstanceFloats; }
};

struct BillboardVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
    // Height of the ground under the quad and over how many units above it the quad fades in;
    // far below everything for quads that need no fading.
    float groundY = -1e30f;
    float groundFade = 1;
};

struct CameraView {
    Mat4 view, projection, viewProjection;
    Vec3 position, right, up, forward;
    bool clearColorBuffer = true;
    bool drawSky = false; // the sky dome instead of the clear colour
    Color clearColor;
    std::vector<DrawBatch> opaque;      // nearest first; the sky follows them
    std::vector<DrawBatch> transparent; // one object each, far to near
    std::vector<BillboardVertex> particles; // four per particle (a quad facing the camera)
};

struct SceneLighting {
    Vec3 lightDirection{0.3f, -1.0f, 0.5f}; // direction the light travels
    Color lightColor{0, 0, 0, 1};           // colour × intensity; black when there is no light
    Color ambient{0.35f, 0.37f, 0.42f, 1};       // from above
    Color groundAmbient{0.2f, 0.19f, 0.17f, 1};  // from below
    bool fog = false;
    Color fogColor;
    float fogStart = 0, fogEnd = 1;
    Color skyZenith{0.24f, 0.42f, 0.72f, 1};
    Color skyHorizon{0.68f, 0.76f, 0.85f, 1};    // already the fog colour when fog is on
    float sunDiscCos = 0.99991f;                 // cosine of the disc's angular radius
    float lowDetailDistance = 80;                // see RenderSettings; 0: full meshes only
};

// Static renderers merged per material and region, rebuilt only when one of them is added,
// removed, moved or given another mesh or material, and then only in the regions it left or
// joined. Kept by the RenderSystem across frames.
class StaticScenery {
public:
    // Metres of ground per merged mesh: small enough that most of what a camera sees lies in
    // chunks wholly past the low-detail distance (a chunk the camera stands in draws all its
    // trees in full), large enough for few draws.
    static constexpr float kRegionSize = 50;

    struct Chunk {
        std::shared_ptr<const Mesh> mesh; // world-space vertices
        std::shared_ptr<const Material> material;
        // The same from the meshes' low-detail stand-ins, for a chunk that is all far off; null
        // when none of its meshes has one.
        std::shared_ptr<const Mesh> lowDetail;
    };
    // Checks the world's static renderers against the last merge and merges anew if they differ.
    void update(World& world);
    const std::vector<Chunk>& chunks() const { return chunks_; }
    std::uint64_t rebuilds() const { return rebuilds_; }
    // Regions merged anew, over all rebuilds: a change re-merges only the regions it touches.
    std::uint64_t regionMerges() const { return regionMerges_; }

private:
    struct Seen {
        const MeshRenderer* renderer;
        std::uint32_t revision;
        std::uint64_t mesh, materials; // mesh id; all material ids folded together
        bool operator==(const Seen&) const = default;
    };
    struct Region {
        std::vector<Seen> seen; // its renderers as last merged, in the world's order
        std::vector<Chunk> chunks;
    };
    std::vector<Seen> seen_, scratch_;
    std::map<std::pair<std::int64_t, std::int64_t>, Region> regions_;
    std::vector<Chunk> chunks_;
    std::uint64_t rebuilds_ = 0, regionMerges_ = 0;
};

struct FrameStats {
    std::size_t renderers = 0; // live mesh renderers looked at, summed over cameras
    std::size_t culled = 0;    // of those, outside the view
    std::size_t drawn = 0;
    std::size_t batches = 0;   // instanced draws of meshes
    std::size_t staticChunks = 0; // merged static meshes drawn (each also counts as a batch)
    std::size_t triangles = 0;
    std::size_t particles = 0;
    std::size_t shadows = 0;
    std::size_t overlayQuads = 0;
};

struct FrameData {
    int width = 0, height = 0;
    SceneLighting lighting;
    std::vector<CameraView> views; // in drawing order; none: the window is cleared to black
    std::vector<BillboardVertex> shadows; // four per blob shadow, lying on the ground
    const DrawList2D* overlay = nullptr;
    FrameStats stats;
};

// Gathers cameras, light, settings and every live renderer, particle effect and blob shadow of
// the world. `probe` finds the ground under shadows and soft particles (may be null).
// With `statics`, static renderers are drawn from its merged meshes instead of one by one.
void buildFrame(World& world, int width, int height, FrameData& out, const GroundProbe* probe = nullptr,
                StaticScenery* statics = nullptr);
// One camera's view: culls against its frustum and batches what is left.
// Objects (and static chunks) whose bounds lie wholly beyond `lowDetailDistance` (0: none) draw
// their meshes' low-detail stand-ins, in batches marked far. For a camera that draws the sky,
// those wholly beyond `fogEnd` (0: no fog) and low enough to stay against the horizon, whose
// sky is the fog colour, are culled: the fog would paint them that very colour.
void buildView(World& world, const Camera& camera, CameraView& out, FrameStats& stats, const GroundProbe* probe = nullptr,
               const StaticScenery* statics = nullptr, float lowDetailDistance = 0, float fogEnd = 0);
// Whether a box is hidden in full fog from `eye`: wholly past `fogEnd` and its top within
// kFogHorizonSlope of the eye's horizon (above it the sky turns from the fog colour).
inline constexpr float kFogHorizonSlope = 0.03f;
bool lostInFog(const Vec3& eye, const Vec3& lo, const Vec3& hi, float fogEnd);
// The blob shadows of the world as ground quads.
void buildShadows(World& world, std::vector<BillboardVertex>& out, FrameStats& stats, const GroundProbe* probe);

} // namespace zw
