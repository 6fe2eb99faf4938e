// MeshRenderer: draws a mesh with one material per sub-mesh (the last material also covers any
// further sub-meshes). Materials can be swapped at any time; the next frame shows the change.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mat4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace zw {

class MeshRenderer : public Component {
    ZW_COMPONENT(MeshRenderer)
public:
    Asset<Mesh> mesh;                       // scene files: "mesh": "cube" or "meshes/road_03"
    std::vector<Asset<Material>> materials; // scene files: "materials": ["materials/red"]
    // Scenery that stays put (ground, road, posts, buildings): merged with the other static
    // renderers of its material and region into a few big meshes, so a frame neither walks nor
    // batches it object by object. Moving or swapping one still shows, by rebuilding its merge.
    bool isStatic = false;

    // The first material, and a way to replace it.
    Asset<Material> material() const { return materials.empty() ? Asset<Material>{} : materials[0]; }
    void setMaterial(Asset<Material> m);
    // The material drawn on sub-mesh `i`, or null when there is none.
    const Material* materialFor(std::size_t i) const;
    // Built-in mesh by name (cube, sphere, ...); false when there is no such primitive.
    bool setPrimitive(const std::string& name);

    // World matrix, its normal matrix and the world-space box around the mesh, recomputed only
    // when the transform or the mesh changed.
    struct Placement {
        Mat4 world;
        std::array<float, 9> normal;
        Vec3 boundsMin, boundsMax;
    };
    const Placement& placement() const;
    // The frame (World::time().frameCount) a camera last found it in view, 0 if none ever did.
    // Static renderers drawn from merged meshes are not looked at one by one and keep 0.
    std::uint64_t lastSeenFrame() const { return seenFrame_; }
    void markSeen(std::uint64_t frame) const { seenFrame_ = frame; }

    void reflect(Reflect& r) override;

private:
    mutable Placement placement_;
    mutable std::uint32_t placedRevision_ = 0;
    mutable std::uint64_t placedMesh_ = 0;
    mutable bool placed_ = false;
    mutable std::uint64_t seenFrame_ = 0;
};

// The world matrix of a transform, exact under rotated and scaled parents.
Mat4 worldMatrix(const Transform& t);
// The axis-aligned box around a local box carried by a matrix.
void transformBounds(const Mat4& m, const Vec3& lo, const Vec3& hi, Vec3& outLo, Vec3& outHi);

} // namespace zw
