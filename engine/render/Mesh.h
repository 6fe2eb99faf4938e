// Mesh: triangles with normals and texture coordinates, split into sub-meshes that each take
// one material of a MeshRenderer. Built-in primitives (cube, cylinder, sphere, capsule, plane,
// wheel) or mesh files (assets/meshes/NAME.json) written by the tools. Asset kind "mesh".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace zw {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class Mesh {
public:
    static constexpr const char* kAssetKind = "mesh";

    Mesh();
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;   // three per triangle, front faces counter-clockwise on screen
    std::vector<SubMesh> subMeshes;       // never empty once built
    Vec3 boundsMin, boundsMax;            // local axis-aligned box around every vertex
    std::uint64_t id;                     // unique per mesh, for GPU caches
    // A cheaper stand-in with the same sub-meshes, drawn instead where the mesh is far off
    // (RenderSettings::lowDetailDistance); null: none. The round primitives have one.
    std::shared_ptr<const Mesh> lowDetail;

    std::size_t triangleCount() const { return indices.size() / 3; }
    void computeBounds();

    // The shared built-in mesh of that name, or null. Sizes: cube 1 × 1 × 1; sphere diameter 1;
    // cylinder and capsule 1 wide and 2 tall along y; plane 10 × 10 facing +y; wheel 1 across,
    // 0.3 wide, turning about x, with the tyre as sub-mesh 0 and the hub as sub-mesh 1.
    static std::shared_ptr<const Mesh> primitive(std::string_view name);
    static const std::vector<std::string>& primitiveNames();

    // A mesh file: {"positions": [x,y,z,...], "normals": [...], "uvs": [u,v,...] (optional),
    // "indices": [...], "subMeshes": [[first, count], ...] (optional)}. Null and a one-line
    // error naming the file and the field when it is not that.
    static std::shared_ptr<Mesh> parse(const std::string& text, const std::string& file, std::string& error);
    // A mesh file: a ".zwm" file is the binary form, anything else JSON. With a binary cache
    // set, a JSON file whose binary form is there (found by the JSON's contents, so it is never
    // stale) is read from that instead, which skips the JSON parse.
    static std::shared_ptr<Mesh> load(const std::string& path, std::string& error);

    // The compact binary form: a header ("ZWMESH1", the 64-bit hash of the JSON it was made
    // from, the counts), then the vertices (position, normal, uv as floats), the indices, the
    // sub-meshes and the bounds, in the machine's byte order (little-endian everywhere we run).
    std::string toBinary(std::uint64_t sourceHash = 0) const;
    static std::shared_ptr<Mesh> parseBinary(const std::string& bytes, const std::string& file, std::string& error,
                                             std::uint64_t* sourceHash = nullptr);
    // FNV-1a over a mesh file's text: the name of its binary form in the cache.
    static std::uint64_t sourceHash(const std::string& text);
    // Where binary forms of JSON meshes are looked for (empty: nowhere), and the file there for
    // a JSON text.
    static void setBinaryCache(const std::string& dir);
    static const std::string& binaryCache();
    static std::string binaryCachePath(const std::string& dir, std::uint64_t hash);
};

} // namespace zw
