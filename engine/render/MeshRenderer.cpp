/*
 * Holds a mesh with its materials and works out where it stands in the world. placement() joins
 * the helpers here: worldMatrix climbs the parents, transformBounds carries the mesh's box along,
 * and the result is cached until the transform revision or mesh id changes.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace zw {

void MeshRenderer::setMaterial(Asset<Material> m) {
    if (materials.empty()) materials.push_back(std::move(m));
    else materials[0] = std::move(m);
}

const Material* MeshRenderer::materialFor(std::size_t i) const {
    if (materials.empty()) return nullptr;
    // With two materials, sub-mesh 5 gets index 1, the last.
    return materials[std::min(i, materials.size() - 1)].get();
}

bool MeshRenderer::setPrimitive(const std::string& name) {
    auto p = Mesh::primitive(name);
    if (!p) return false;
    mesh = Asset<Mesh>(p, name);
    return true;
}

Mat4 worldMatrix(const Transform& t) {
    const Mat4 local = Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
    // Recurses to the root; the parent multiplies from the left because the local placement
    // applies first.
    return t.parent() ? worldMatrix(*t.parent()) * local : local;
}

void transformBounds(const Mat4& m, const Vec3& lo, const Vec3& hi, Vec3& outLo, Vec3& outHi) {
    // Arvo: each output axis gathers the smaller and larger product per input axis.
    float mn[3], mx[3];
    for (int r = 0; r < 3; ++r) {
        mn[r] = mx[r] = m.at(r, 3);
        for (int c = 0; c < 3; ++c) {
            // A negative entry swaps the ends: -2 over 0 … 1 gives 0 and -2, so min and max are
            // needed.
            const float a = m.at(r, c) * lo[c], b = m.at(r, c) * hi[c];
            mn[r] += std::min(a, b);
            mx[r] += std::max(a, b);
        }
    }
    outLo = {mn[0], mn[1], mn[2]};
    outHi = {mx[0], mx[1], mx[2]};
}

const MeshRenderer::Placement& MeshRenderer::placement() const {
    const Transform& t = object().transform();
    const std::uint64_t meshId = mesh ? mesh->id : 0;
    // Edits to a mesh that keeps its id go unnoticed here.
    if (!placed_ || placedRevision_ != t.revision() || placedMesh_ != meshId) {
        placement_.world = worldMatrix(t);
        placement_.normal = placement_.world.normalMatrix();
        // Without a mesh the bounds are left as they were.
        if (mesh) transformBounds(placement_.world, mesh->boundsMin, mesh->boundsMax, placement_.boundsMin, placement_.boundsMax);
        placed_ = true;
        placedRevision_ = t.revision();
        placedMesh_ = meshId;
    }
    return placement_;
}


void MeshRenderer::reflect(Reflect& r) {
    r.field("mesh", mesh);
    r.field("materials", materials);
    r.field("isStatic", isStatic);
}

} // namespace zw
