/*
 * Turns the live components of a world into lists of things to draw. buildFrame reads light and
 * settings first, because the fog and low-detail distances steer the culling, then brings the
 * static scenery up to date, builds one view per camera and lays the blob shadows once for all
 * views. buildView culls by bounds, gathers opaque objects into instanced batches and keeps
 * transparent ones single so they can be sorted. StaticScenery and buildView share the test
 * mergeable: what the first merges the second leaves out, so the update has to run before the
 * views.
 */
#include "engine/render/RenderFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"

namespace zw {

namespace {

// A point is on the inner side when a*x + b*y + c*z + d >= 0. The normals are not scaled to length
// 1, so only the sign of that sum means anything; it is not a distance.
struct Plane {
    float a, b, c, d;
};

// Gribb–Hartmann: the six clip planes of a view-projection matrix, pointing inwards.
void frustumPlanes(const Mat4& m, Plane out[6]) {
    auto row = [&](int r) { return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const std::array<float, 4>* rows[3] = {&r0, &r1, &r2};
    for (int i = 0; i < 3; ++i) {
        // Inside means -w <= x <= w in clip space, and likewise for y and z. So x + w >= 0 gives
        // row 3 plus row 0, and w - x >= 0 gives row 3 minus row 0. The depth pair counts on z
        // running from -w to w, as OpenGL has it by default.
        const auto& r = *rows[i];
        out[i * 2] = {r3[0] + r[0], r3[1] + r[1], r3[2] + r[2], r3[3] + r[3]};
        out[i * 2 + 1] = {r3[0] - r[0], r3[1] - r[1], r3[2] - r[2], r3[3] - r[3]};
    }
}

// Errs towards drawing: a box is outside only if one single plane has all of it behind. A large
// box near a corner of the view can miss the view and still pass, which costs a draw but loses
// nothing visible.
bool boxOutside(const Plane planes[6], const Vec3& lo, const Vec3& hi) {
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        // The corner furthest along the plane's inward normal.
        const float x = p.a >= 0 ? hi.x : lo.x, y = p.b >= 0 ? hi.y : lo.y, z = p.c >= 0 ? hi.z : lo.z;
        // If even the furthest corner is behind the plane, the other seven are too, so one corner
        // per plane is enough.
        if (p.a * x + p.b * y + p.c * z + p.d < 0) return true;
    }
    return false;
}

// What objects must share to go into one instanced draw. Equality compares the fields themselves,
// so a hash collision cannot mix two batches.
struct BatchKey {
    std::uint64_t mesh, material;
    std::uint32_t subMesh;
    bool far;
    bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const {
        return std::hash<std::uint64_t>()(k.mesh * 0x9E3779B97F4A7C15ull ^ k.material * 31 ^ k.subMesh ^ (k.far ? 0x80000000u : 0u));
    }
};

// One instance for the whole run, so sub-meshes without a material all carry the same material id
// and can share batches and static chunks.
const std::shared_ptr<const Material>& defaultMaterial() {
    static const std::shared_ptr<const Material> m = [] {
        auto d = std::make_shared<Material>();
        d->name = "default";
        d->color = {0.8f, 0.8f, 0.8f, 1};
        return std::shared_ptr<const Material>(d);
    }();
    return m;
}

// The layout has to add up to kInstanceFloats: 16 + 9 = 25. Changing one side means changing the
// other, and whoever reads the instances.
void appendInstance(std::vector<float>& out, const MeshRenderer::Placement& p) {
    const std::size_t at = out.size();
    out.resize(at + kInstanceFloats);
    std::memcpy(out.data() + at, p.world.m.data(), 16 * sizeof(float));
    std::memcpy(out.data() + at + 16, p.normal.data(), 9 * sizeof(float));
}

// Static and wholly opaque: see-through surfaces keep their far-to-near order, object by object.
bool mergeable(const MeshRenderer& r) {
    // An empty material slot counts as opaque below, since the default material drawn in its place
    // has alpha 1.
    if (!r.isStatic) return false;
    for (const Asset<Material>& m : r.materials)
        if (m && m->transparent()) return false;
    return true;
}

// How far the camera is from the middle of a box: opaque batches draw nearest first, so the
// depth test turns away what lies behind before it is shaded. The middle, not the nearest
// corner: the ground under the camera reaches far off and is mostly covered by what stands on
// it, so it comes after the near things that stand in front of it.
float boxDistance(const Vec3& eye, const Vec3& lo, const Vec3& hi) { return ((lo + hi) * 0.5f - eye).magnitude(); }

// How far the nearest point of a box is (0 inside it): past the low-detail distance all of it is.
float nearestDistance(const Vec3& eye, const Vec3& lo, const Vec3& hi) {
    // On each axis the gap is positive on one side at most, and 0 when the eye lies between the
    // two faces. With eye.x = 0 and a box from 3 to 5 it is max(3, 0, -5) = 3.
    const float dx = std::max({lo.x - eye.x, 0.0f, eye.x - hi.x});
    const float dy = std::max({lo.y - eye.y, 0.0f, eye.y - hi.y});
    const float dz = std::max({lo.z - eye.z, 0.0f, eye.z - hi.z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

bool lostInFog(const Vec3& eye, const Vec3& lo, const Vec3& hi, float fogEnd) {
    // An end of 0 stands for no fog; without this test every low box away from the eye would count
    // as hidden.
    if (fogEnd <= 0) return false;
    const float d = nearestDistance(eye, lo, hi);
    // The height allowed grows with distance: at d = 200 it is 0.03 * 200 = 6 above the eye. With
    // fogEnd at 150, a box whose top is 5 above the eye is hidden, while one reaching 7 above it
    // stays.
    return d > fogEnd && hi.y - eye.y < kFogHorizonSlope * d;
}

namespace {

// Depends on the number and order of the materials, so swapping two slots counts as a change. An
// empty slot folds in as 0.
std::uint64_t materialIds(const MeshRenderer& r) {
    std::uint64_t h = r.materials.size();
    for (const Asset<Material>& m : r.materials) h = h * 0x100000001B3ull ^ (m ? m->id : 0);
    return h;
}

} // namespace

namespace {

// Merges one region's static renderers into a chunk per material.
void mergeRegion(const std::vector<const MeshRenderer*>& renderers, std::vector<StaticScenery::Chunk>& chunks) {
    chunks.clear();
    // Its values also index merged, mergedLow, anyLow and chunks. The four grow together, one
    // entry per new material, and must stay in step.
    std::unordered_map<std::uint64_t, std::size_t> index; // material id → chunk
    std::vector<std::shared_ptr<Mesh>> merged, mergedLow;
    std::vector<bool> anyLow;
    // Each sub-mesh copies only the vertices its triangles use.
    auto append = [](Mesh& dst, const Mesh& src, const SubMesh& sm, const MeshRenderer::Placement& place) {
        // Column by column, like the world matrix: n[0], n[3] and n[6] form the first row. Normals
        // are brought back to length 1 because the matrix may scale them.
        const auto& n = place.normal;
        // Lives for one call, so vertices are shared within one sub-mesh of one renderer but not
        // between renderers, whose placements differ.
        std::unordered_map<std::uint32_t, std::uint32_t> remap;
        for (std::uint32_t i = sm.firstIndex; i < sm.firstIndex + sm.indexCount; ++i) {
            const std::uint32_t v = src.indices[i];
            // The size before the push is the index the new vertex will get. With 100 vertices
            // already in dst, source indices 7, 8, 9, 9, 8, 10 become 100, 101, 102, 102, 101,
            // 103, and only four vertices are added.
            auto [vi, added] = remap.try_emplace(v, static_cast<std::uint32_t>(dst.vertices.size()));
            if (added) {
                const MeshVertex& sv = src.vertices[v];
                const Vec3 p = place.world.transformPoint(sv.position);
                const Vec3 nn = Vec3{n[0] * sv.normal.x + n[3] * sv.normal.y + n[6] * sv.normal.z,
                                     n[1] * sv.normal.x + n[4] * sv.normal.y + n[7] * sv.normal.z,
                                     n[2] * sv.normal.x + n[5] * sv.normal.y + n[8] * sv.normal.z}
                                    .normalized();
                dst.vertices.push_back({p, nn, sv.uv});
            }
            dst.indices.push_back(vi->second);
        }
    };
    // Two passes: the full merges, then low-detail merges only for the chunks that have
    // something with a stand-in (the rest draw their full merge at any distance).
    for (const bool lowPass : {false, true}) {
        for (const MeshRenderer* r : renderers) {
            const Mesh& src = *r->mesh.get();
            const Mesh* low =
                src.lowDetail && src.lowDetail->subMeshes.size() == src.subMeshes.size() ? src.lowDetail.get() : nullptr;
            const auto& place = r->placement();
            for (std::uint32_t s = 0; s < src.subMeshes.size(); ++s) {
                std::shared_ptr<const Material> mat;
                // Sub-meshes beyond the last material reuse it: with 2 materials and 4 sub-meshes
                // the slots are 0, 1, 1, 1. buildView picks in the same way, so an object looks
                // the same merged or not.
                if (!r->materials.empty())
                    mat = std::static_pointer_cast<const Material>(
                        r->materials[std::min<std::size_t>(s, r->materials.size() - 1)].data);
                if (!mat) mat = defaultMaterial();
                if (lowPass) {
                    // Cannot fail: the first pass met the same renderers and materials and entered
                    // every id.
                    const std::size_t at = index.at(mat->id);
                    if (!anyLow[at]) continue;
                    if (!mergedLow[at]) {
                        mergedLow[at] = std::make_shared<Mesh>();
                        mergedLow[at]->name = "static " + mat->name + " (far)";
                        mergedLow[at]->subMeshes.push_back({});
                    }
                    append(*mergedLow[at], low ? *low : src, (low ? *low : src).subMeshes[s], place);
                    continue;
                }
                auto [it, fresh] = index.try_emplace(mat->id, merged.size());
                if (fresh) {
                    auto m = std::make_shared<Mesh>();
                    m->name = "static " + mat->name;
                    m->subMeshes.push_back({});
                    merged.push_back(m);
                    mergedLow.push_back(nullptr);
                    anyLow.push_back(false);
                    // The meshes are filled in at the end, once their index counts and bounds are
                    // known.
                    chunks.push_back({nullptr, mat, nullptr});
                }
                append(*merged[it->second], src, src.subMeshes[s], place);
                if (low) anyLow[it->second] = true;
            }
        }
        if (std::find(anyLow.begin(), anyLow.end(), true) == anyLow.end()) break;
    }
    for (std::size_t i = 0; i < merged.size(); ++i) {
        for (const auto& m : {merged[i], mergedLow[i]}) {
            if (!m) continue;
            m->subMeshes[0].indexCount = static_cast<std::uint32_t>(m->indices.size());
            m->computeBounds();
        }
        chunks[i].mesh = merged[i];
        chunks[i].lowDetail = mergedLow[i];
    }
}

} // namespace

void StaticScenery::update(World& world) {
    // Builds a signature of every mergeable renderer and compares it with the last one, which is
    // all an unchanged scene costs per frame. The order of the list counts as well as its
    // contents.
    scratch_.clear();
    for (const MeshRenderer* r : world.live<MeshRenderer>()) {
        if (!r->mesh || !mergeable(*r)) continue;
        scratch_.push_back({r, r->object().transform().revision(), r->mesh->id, materialIds(*r)});
    }
    if (scratch_ == seen_) return;
    // From here on only pointers gathered in this call are followed; those kept from earlier
    // merges are just compared, as their renderers may be gone.
    seen_.swap(scratch_);
    ++rebuilds_;

    // Each renderer's region, by the middle of its bounds; regions centred on the origin, where
    // scenes are laid out around, not split across it.
    std::map<std::pair<std::int64_t, std::int64_t>, std::vector<Seen>> now;
    for (const Seen& s : seen_) {
        const auto& place = s.renderer->placement();
        const Vec3 centre = (place.boundsMin + place.boundsMax) * 0.5f;
        // With regions of 50, x from -25 up to but not including 25 falls in region 0: x = 30
        // gives floor(0.6 + 0.5) = 1 and x = -30 gives floor(-0.6 + 0.5) = -1. A renderer goes
        // whole into the region of its middle, so a chunk's bounds can reach past the region's
        // edge.
        now[{static_cast<std::int64_t>(std::floor(centre.x / kRegionSize + 0.5f)),
             static_cast<std::int64_t>(std::floor(centre.z / kRegionSize + 0.5f))}]
            .push_back(s);
    }
    // Regions that lost their last renderer go first, or their old chunks would still be drawn.
    for (auto it = regions_.begin(); it != regions_.end();)
        it = now.count(it->first) ? std::next(it) : regions_.erase(it);
    std::vector<const MeshRenderer*> renderers;
    for (auto& [key, list] : now) {
        Region& region = regions_[key];
        // An equal list means the merged meshes still hold, so the region keeps its chunks.
        if (region.seen == list) continue;
        region.seen = std::move(list);
        renderers.clear();
        for (const Seen& s : region.seen) renderers.push_back(s.renderer);
        mergeRegion(renderers, region.chunks);
        ++regionMerges_;
    }
    // Copies only the shared pointers; the vertex data stays where it is.
    chunks_.clear();
    for (const auto& [key, region] : regions_) chunks_.insert(chunks_.end(), region.chunks.begin(), region.chunks.end());
}

// Overwrites the view but adds to the statistics, so the caller resets those. The lists in out are
// cleared rather than replaced, which lets their memory serve the next frame.
void buildView(World& world, const Camera& camera, CameraView& out, FrameStats& stats, const GroundProbe* probe,
               const StaticScenery* statics, float lowDetailDistance, float fogEnd) {
    const bool lowDetailOn = lowDetailDistance > 0;
    const Transform& ct = camera.transform();
    out.view = camera.viewMatrix();
    out.projection = camera.projectionMatrix();
    out.viewProjection = out.projection * out.view;
    out.position = ct.position();
    out.right = ct.right();
    out.up = ct.up();
    out.forward = ct.forward();
    out.clearColorBuffer = camera.clearFlags != CameraClear::DepthOnly;
    out.drawSky = camera.clearFlags == CameraClear::Sky;
    out.clearColor = camera.clearColor;
    out.opaque.clear();
    out.transparent.clear();
    out.particles.clear();

    Plane planes[6];
    frustumPlanes(out.viewProjection, planes);
    // Only under the sky is what lies behind everything the fog colour.
    if (!out.drawSky) fogEnd = 0;

    // Holds positions in out.opaque, valid only while batches are appended; the sort further down
    // has to come after the last lookup.
    std::unordered_map<BatchKey, std::size_t, BatchKeyHash> index;
    for (const MeshRenderer* r : world.live<MeshRenderer>()) {
        // Must be the same test StaticScenery::update uses, or an object would be drawn twice or
        // not at all.
        if (!r->mesh || (statics && mergeable(*r))) continue;
        ++stats.renderers;
        const auto& place = r->placement();
        if (boxOutside(planes, place.boundsMin, place.boundsMax) ||
            lostInFog(out.position, place.boundsMin, place.boundsMax, fogEnd)) {
            ++stats.culled;
            continue;
        }
        ++stats.drawn;
        // Reached only by renderers that survive culling, and not by those drawn through static
        // chunks.
        r->markSeen(world.time().frameCount);
        std::shared_ptr<const Mesh> meshPtr = std::static_pointer_cast<const Mesh>(r->mesh.data);
        const float near = boxDistance(out.position, place.boundsMin, place.boundsMax);
        // Judged by the nearest point, unlike the sort distance. For a box from 70 to 100 straight
        // ahead and a limit of 80, the middle is at 85 but the nearest point at 70, so it keeps
        // its full mesh.
        const bool far = lowDetailOn && nearestDistance(out.position, place.boundsMin, place.boundsMax) > lowDetailDistance;
        if (far && meshPtr->lowDetail && meshPtr->lowDetail->subMeshes.size() == meshPtr->subMeshes.size())
            meshPtr = meshPtr->lowDetail;
        for (std::uint32_t s = 0; s < meshPtr->subMeshes.size(); ++s) {
            std::shared_ptr<const Material> mat;
            if (!r->materials.empty())
                mat = std::static_pointer_cast<const Material>(r->materials[std::min<std::size_t>(s, r->materials.size() - 1)].data);
            if (!mat) mat = defaultMaterial();
            stats.triangles += meshPtr->subMeshes[s].indexCount / 3;
            if (mat->transparent()) {
                // A batch of its own even when mesh and material repeat, because objects within
                // one batch could not be sorted among other transparent ones.
                DrawBatch b{meshPtr, s, mat, {}, 0, far};
                appendInstance(b.instances, place);
                const Vec3 centre = (place.boundsMin + place.boundsMax) * 0.5f;
                // Depth along the view, not straight distance; it turns negative when the centre
                // lies behind the camera.
                b.sortDistance = Vec3::dot(centre - out.position, out.forward);
                out.transparent.push_back(std::move(b));
                continue;
            }
            // Near and far highlights apart, so the far ones can go without; matt ones together.
            const BatchKey key{meshPtr->id, mat->id, s, far && mat->specular > 0};
            auto [it, fresh] = index.try_emplace(key, out.opaque.size());
            if (fresh) out.opaque.push_back(DrawBatch{meshPtr, s, mat, {}, near, far});
            // Taken after the push above, which may move the whole vector.
            DrawBatch& batch = out.opaque[it->second];
            batch.sortDistance = std::min(batch.sortDistance, near);
            // One near object makes the whole batch near. Matt objects on both sides of the limit
            // share a key if they share a mesh, so such a batch ends with far false.
            batch.far = batch.far && far;
            appendInstance(batch.instances, place);
        }
    }
    if (statics) {
        // Chunk vertices are already in world space, so their one instance must not move them
        // again.
        static const MeshRenderer::Placement identity{Mat4::identity(), {1, 0, 0, 0, 1, 0, 0, 0, 1}, {}, {}};
        for (const StaticScenery::Chunk& c : statics->chunks()) {
            if (boxOutside(planes, c.mesh->boundsMin, c.mesh->boundsMax) ||
                lostInFog(out.position, c.mesh->boundsMin, c.mesh->boundsMax, fogEnd))
                continue;
            const bool far =
                lowDetailOn && nearestDistance(out.position, c.mesh->boundsMin, c.mesh->boundsMax) > lowDetailDistance;
            const std::shared_ptr<const Mesh>& mesh = far && c.lowDetail ? c.lowDetail : c.mesh;
            DrawBatch b{mesh, 0, c.material, {}, boxDistance(out.position, c.mesh->boundsMin, c.mesh->boundsMax), far};
            appendInstance(b.instances, identity);
            stats.triangles += mesh->triangleCount();
            ++stats.staticChunks;
            out.opaque.push_back(std::move(b));
        }
    }
    // Nearest first (each batch by its nearest object); ties, such as every chunk the camera
    // stands in, by mesh then material.
    std::sort(out.opaque.begin(), out.opaque.end(), [](const DrawBatch& a, const DrawBatch& b) {
        // std::sort does not keep the order of equal elements, so the ids settle ties by something
        // that does not depend on the order of arrival.
        if (a.sortDistance != b.sortDistance) return a.sortDistance < b.sortDistance;
        if (a.mesh->id != b.mesh->id) return a.mesh->id < b.mesh->id;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        return a.material->id < b.material->id;
    });
    // Stable, so transparent objects at equal depth keep the order in which the world listed them.
    std::stable_sort(out.transparent.begin(), out.transparent.end(),
                     [](const DrawBatch& a, const DrawBatch& b) { return a.sortDistance > b.sortDistance; });
    stats.batches += out.opaque.size() + out.transparent.size();

    // Particles: squares facing the camera, skipped outside the near–far range.
    const float nearClip = camera.drawnNearClip(), farClip = camera.drawnFarClip();
    for (const ParticleEffect* e : world.live<ParticleEffect>()) {
        if (e->particles().empty()) continue;
        // One ground height per effect, under its emitter: puffs stay near where they were let go.
        float groundY = -1e30f;
        if (e->softGround && probe) {
            GroundHit hit;
            // Starting 1 above the emitter and looking 4 down reaches 3 below it. If nothing is
            // found, groundY stays at -1e30, so nothing is lifted and the ground is too far down
            // to matter.
            const Vec3 from = e->transform().position() + Vec3{0, 1, 0};
            if ((*probe)(e->object(), from, 4, hit)) groundY = hit.point.y;
        }
        for (const auto& p : e->particles()) {
            const float z = Vec3::dot(p.position - out.position, out.forward);
            // Tests the particle's centre only, so a quad goes or stays as a whole.
            if (z < nearClip || z > farClip) continue;
            const float h = e->sizeAt(p) * 0.5f;
            const Color c = e->colorAt(p);
            Vec3 centre = p.position;
            // Keeps a puff from sinking too deep: the centre stays at least a third of the
            // half-size above the ground. For size 1.2, h is 0.6 and the centre is lifted to 0.2
            // or higher.
            if (centre.y < groundY + h / 3) centre.y = groundY + h / 3;
            const Vec3 rx = out.right * h, uy = out.up * h;
            // Corners run round the quad from its lower left as the camera sees it. The last value
            // makes it fade in over a height of half its size above the ground.
            out.particles.push_back({centre - rx - uy, {0, 0}, c, groundY, h});
            out.particles.push_back({centre + rx - uy, {1, 0}, c, groundY, h});
            out.particles.push_back({centre + rx + uy, {1, 1}, c, groundY, h});
            out.particles.push_back({centre - rx + uy, {0, 1}, c, groundY, h});
            ++stats.particles;
        }
    }
}

// Depends on no camera, so one set of quads serves all views.
void buildShadows(World& world, std::vector<BillboardVertex>& out, FrameStats& stats, const GroundProbe* probe) {
    out.clear();
    for (const BlobShadow* s : world.live<BlobShadow>()) {
        const Transform& t = s->transform();
        const Vec3 pos = t.position();
        GroundHit ground;
        float height = 0;
        if (probe) {
            const float lift = 1;
            // The probe starts 1 higher so that ground level with the origin is not missed, and
            // that 1 is added to its length. With fadeHeight 4 it looks 5 down, which ends 4 below
            // the object; with no ground in reach there is no shadow.
            if (!(*probe)(s->object(), pos + Vec3{0, lift, 0}, lift + std::max(s->fadeHeight, 0.0f), ground)) continue;
            // Ground above the object's origin, which the raised start can find, counts as height
            // 0.
            height = std::max(0.0f, pos.y - ground.point.y);
        } else {
            // No ground to ask: the patch lies where the object's meshes end at the bottom.
            float lowest = pos.y;
            // Tells the first mesh from the later ones. Without any usable mesh the patch lies at
            // the object's own height; height stays 0 on this path, so the shadow does not fade.
            bool any = false;
            for (const MeshRenderer* r : s->object().getAllInChildren<MeshRenderer>()) {
                if (!r->enabled() || !r->mesh) continue;
                const float y = r->placement().boundsMin.y;
                lowest = any ? std::min(lowest, y) : y;
                any = true;
            }
            ground.point = {pos.x, lowest, pos.z};
            ground.normal = Vec3::up();
        }
        // With fadeHeight 4, height 1 and opacity 0.6, fade is 1 - 0.25 = 0.75 and alpha 0.45. A
        // fadeHeight of 0 or less turns fading off.
        const float fade = s->fadeHeight > 0 ? 1 - std::min(height / s->fadeHeight, 1.0f) : 1.0f;
        const float alpha = std::clamp(s->opacity, 0.0f, 1.0f) * fade;
        if (alpha <= 0.003f) continue;
        Vec3 n = ground.normal.sqrMagnitude() > 1e-8f ? ground.normal.normalized() : Vec3::up();
        // The object's own axes laid flat on the ground, so a car's shadow turns with the car.
        Vec3 right = t.right() - n * Vec3::dot(t.right(), n);
        // For an object lying on its side, right runs along the normal and flattening leaves
        // nothing of it. Forward, at right angles to it, then takes its place.
        if (right.sqrMagnitude() < 1e-6f) right = t.forward() - n * Vec3::dot(t.forward(), n);
        // Last resort, a world axis. World right is passed over when the normal is within about 26
        // degrees of the x axis (cosine 0.9), as the cross product below would shrink towards
        // zero.
        if (right.sqrMagnitude() < 1e-6f) right = std::abs(n.x) < 0.9f ? Vec3::right() : Vec3::forward();
        right = right.normalized();
        Vec3 along = Vec3::cross(n, right).normalized();
        // The cross product may point to the object's rear; turning it keeps the quad's far edge
        // towards the front.
        if (Vec3::dot(along, t.forward()) < 0) along = along * -1.0f;
        // Lifted off the ground so it never flickers into the surface it lies on.
        const Vec3 c = ground.point + n * 0.03f;
        const Vec3 rx = right * (s->size.x * 0.5f), fz = along * (s->size.y * 0.5f);
        const Color col{0, 0, 0, alpha};
        out.push_back({c - rx - fz, {0, 0}, col});
        out.push_back({c + rx - fz, {1, 0}, col});
        out.push_back({c + rx + fz, {1, 1}, col});
        out.push_back({c - rx + fz, {0, 1}, col});
        ++stats.shadows;
    }
}

void buildFrame(World& world, int width, int height, FrameData& out, const GroundProbe* probe, StaticScenery* statics) {
    out.width = width;
    out.height = height;
    // Statistics and lighting start afresh on each call, so nothing of the last frame lingers in a
    // reused FrameData. The overlay pointer is left as the caller set it.
    out.stats = FrameStats{};

    SceneLighting& l = out.lighting;
    l = SceneLighting{};
    const auto lights = world.live<Light>();
    if (!lights.empty()) {
        // Just the first live light is used. With none, the light colour keeps its default of
        // black and ambient light remains.
        const Light* light = lights.front();
        l.lightDirection = light->transform().forward();
        l.lightColor = light->color * light->intensity;
        l.lightColor.a = 1;
    }
    const auto settings = world.live<RenderSettings>();
    // Likewise the first live settings; without any, the defaults of SceneLighting hold, with fog
    // off.
    if (!settings.empty()) {
        const RenderSettings* s = settings.front();
        l.ambient = s->ambientColor;
        l.groundAmbient = s->groundAmbientColor;
        l.fog = s->fog;
        l.fogColor = s->fogColor;
        l.fogStart = s->fogStart;
        // Keeps the end past the start, so the fog has a span to grow over: start 50 and end 20
        // give an end of 50.001.
        l.fogEnd = std::max(s->fogEnd, s->fogStart + 0.001f);
        l.skyZenith = s->skyZenithColor;
        l.skyHorizon = s->fog ? s->fogColor : s->skyHorizonColor;
        // sunDiscSize is the disc's diameter in degrees, held to 30 at most. A size of 2 gives a
        // radius of 1 degree, about 0.01745 radians, and a cosine of about 0.99985.
        const float radius = std::clamp(s->sunDiscSize, 0.0f, 30.0f) * 0.5f * kPi / 180.0f;
        l.sunDiscCos = s->sunDiscSize > 0 ? std::cos(radius) : 2.0f; // above 1: no disc
        l.lowDetailDistance = std::max(s->lowDetailDistance, 0.0f);
    }

    // A list of plain pointers, so sorting by depth leaves the world's own list alone.
    std::vector<const Camera*> cameras;
    for (const Camera* c : world.live<Camera>()) cameras.push_back(c);
    // Lowest depth first; later cameras draw over earlier ones.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Views that remain keep the memory of their lists from the last frame; buildView clears the
    // contents.
    out.views.resize(cameras.size());
    // Once per frame, ahead of all views, since buildView only reads the chunks. Without a camera
    // nothing would draw them, so the merge waits.
    if (statics && !cameras.empty()) statics->update(world);
    for (std::size_t i = 0; i < cameras.size(); ++i) buildView(world, *cameras[i], out.views[i], out.stats, probe, statics, l.lowDetailDistance,
                                                            l.fog ? l.fogEnd : 0.0f);
    // Without this the quads of an earlier frame would stay in a reused FrameData.
    if (cameras.empty()) out.shadows.clear();
    else buildShadows(world, out.shadows, out.stats, probe);
}

} // namespace zw
