/*
 * Supplies meshes from two sources: built-in primitives, made on first request and shared from
 * then on, and JSON files checked before use. For a file, load reads the text and parse builds
 * vertices, then indices, then sub-meshes, each checked against what came before. Any failure
 * returns null with the error filled, so a returned mesh has indices that name existing vertices,
 * at least one sub-mesh and computed bounds.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/render/Primitives.h"

namespace zw {

Mesh::Mesh() {
    static std::atomic<std::uint64_t> next{1};
    // Counting starts at 1, which leaves 0 free to mean "no mesh", as MeshRenderer::placement()
    // uses it.
    id = next++;
}

void Mesh::computeBounds() {
    // No vertices give a zero-sized box at the origin.
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3{};
        return;
    }
    // Starting from a real vertex matters: starting from zero would stretch the box to the origin
    // for a mesh that lies away from it. Call this again after changing vertices.
    boundsMin = boundsMax = vertices[0].position;
    for (const auto& v : vertices) {
        boundsMin = Vec3::min(boundsMin, v.position);
        boundsMax = Vec3::max(boundsMax, v.position);
    }
}

const std::vector<std::string>& Mesh::primitiveNames() {
    // Keep this list in step with the name chain in primitive(), which does not read it.
    static const std::vector<std::string> names{"cube", "cylinder", "sphere", "capsule", "plane", "wheel"};
    return names;
}

std::shared_ptr<const Mesh> Mesh::primitive(std::string_view name) {
    static std::mutex mutex;
    // The transparent comparator lets find() take the string_view without building a string.
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> made;
    // Held while the mesh is built too, so two threads asking for the same name get one mesh, not
    // two.
    std::lock_guard lock(mutex);
    if (auto it = made.find(name); it != made.end()) return it->second;
    std::shared_ptr<const Mesh> m;
    if (name == "cube") m = primitives::cube();
    else if (name == "cylinder") m = primitives::cylinder();
    else if (name == "sphere") m = primitives::sphere();
    else if (name == "capsule") m = primitives::capsule();
    else if (name == "plane") m = primitives::plane();
    else if (name == "wheel") m = primitives::wheel();
    else return nullptr;
    made.emplace(std::string(name), m);
    return m;
}

namespace {
using json = nlohmann::json;

// Appends the numbers under `key` to `out`. A missing optional list succeeds and leaves `out`
// empty, which parse reads as "no uvs"; a missing required one fails.
bool floats(const json& doc, const char* key, std::size_t stride, bool required, std::vector<float>& out,
            const std::string& file, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        if (required) error = file + ": missing \"" + key + "\"";
        return !required;
    }
    // With a stride of 3, 24 numbers pass as 8 vertices and 25 are refused.
    if (!it->is_array() || it->size() % stride != 0) {
        error = file + ": \"" + key + "\" must be a list of numbers, " + std::to_string(stride) + " per vertex";
        return false;
    }
    for (const auto& v : *it) {
        if (!v.is_number()) {
            error = file + ": \"" + key + "\" holds something that is not a number";
            return false;
        }
        out.push_back(v.get<float>());
    }
    return true;
}
} // namespace

std::shared_ptr<Mesh> Mesh::parse(const std::string& text, const std::string& file, std::string& error) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = file + ": not a JSON object";
        return nullptr;
    }
    std::vector<float> pos, nrm, uv;
    // Evaluation stops at the first failure, so its error message is not overwritten by a later
    // list.
    if (!floats(doc, "positions", 3, true, pos, file, error) || !floats(doc, "normals", 3, true, nrm, file, error) ||
        !floats(doc, "uvs", 2, false, uv, file, error))
        return nullptr;
    const std::size_t n = pos.size() / 3;
    if (nrm.size() / 3 != n || (!uv.empty() && uv.size() / 2 != n)) {
        error = file + ": \"positions\", \"normals\" and \"uvs\" describe different vertex counts";
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = file;
    mesh->vertices.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        auto& v = mesh->vertices[i];
        v.position = {pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]};
        // Normals in the file need not have unit length.
        v.normal = Vec3{nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]}.normalized();
        if (!uv.empty()) v.uv = {uv[i * 2], uv[i * 2 + 1]};
    }
    auto idx = doc.find("indices");
    if (idx == doc.end() || !idx->is_array() || idx->size() % 3 != 0) {
        error = file + ": \"indices\" must be a list of vertex numbers, three per triangle";
        return nullptr;
    }
    mesh->indices.reserve(idx->size());
    for (const auto& v : *idx) {
        // Negative and fractional numbers fail the type test. The range is checked at 64 bits,
        // before narrowing, so a huge number cannot wrap into a valid index; with 24 vertices the
        // highest allowed is 23.
        if (!v.is_number_unsigned() || v.get<std::uint64_t>() >= n) {
            error = file + ": \"indices\" names a vertex that does not exist";
            return nullptr;
        }
        mesh->indices.push_back(v.get<std::uint32_t>());
    }
    if (auto sm = doc.find("subMeshes"); sm != doc.end()) {
        if (!sm->is_array() || sm->empty()) {
            error = file + ": \"subMeshes\" must be a non-empty list of [first, count]";
            return nullptr;
        }
        for (const auto& s : *sm) {
            if (!s.is_array() || s.size() != 2 || !s[0].is_number_unsigned() || !s[1].is_number_unsigned()) {
                error = file + ": \"subMeshes\" must be a non-empty list of [first, count]";
                return nullptr;
            }
            const auto first = s[0].get<std::uint64_t>(), count = s[1].get<std::uint64_t>();
            // Ranges count indices, not triangles, and must start and end on a triangle boundary.
            // With 36 indices [18, 18] fits, while [30, 9] would end at 39 and is refused.
            if (first % 3 != 0 || count % 3 != 0 || first + count > mesh->indices.size()) {
                error = file + ": \"subMeshes\" has a range outside the triangles";
                return nullptr;
            }
            mesh->subMeshes.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count)});
        }
    } else {
        // Without a list, one sub-mesh covers all the triangles, so one material draws the whole
        // mesh.
        mesh->subMeshes.push_back({0, static_cast<std::uint32_t>(mesh->indices.size())});
    }
    mesh->computeBounds();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open mesh file";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path, error);
}

} // namespace zw
