/*
 * Builds meshes from three sources: built-in shapes made once and shared, JSON text, and a compact
 * binary form. Loading reads a file and picks the reader by its extension; for JSON it first
 * hashes the text and looks in the cache folder for a binary made from the same text, parsing the
 * JSON only when that yields nothing. Both readers check counts, indices and sub-mesh ranges
 * before handing a mesh out, and answer null with an error otherwise. The cache folder is shared
 * state, so it should be set before the loads meant to use it.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/render/Primitives.h"

namespace zw {

// Ids start at 1, so 0 can stand for no mesh, as in MeshRenderer's initial placedMesh_. The
// counter is atomic because meshes may be built on several threads at once.
Mesh::Mesh() {
    static std::atomic<std::uint64_t> next{1};
    id = next++;
}

void Mesh::computeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3{};
        return;
    }
    // Starts from a real vertex, not from zero, so a mesh lying away from the origin does not get
    // a box stretched to include it.
    boundsMin = boundsMax = vertices[0].position;
    for (const auto& v : vertices) {
        boundsMin = Vec3::min(boundsMin, v.position);
        boundsMax = Vec3::max(boundsMax, v.position);
    }
}

const std::vector<std::string>& Mesh::primitiveNames() {
    static const std::vector<std::string> names{"cube", "cylinder", "sphere", "capsule", "plane", "wheel"};
    return names;
}

// The lock is held through lookup and building, so two threads asking for the same name get one
// mesh with one id. The transparent std::less<> lets the map be searched by string_view without
// building a string. Unknown names return null and are not remembered.
std::shared_ptr<const Mesh> Mesh::primitive(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> made;
    std::lock_guard lock(mutex);
    if (auto it = made.find(name); it != made.end()) return it->second;
    std::shared_ptr<Mesh> m;
    // Far off, a round shape is a few dozen pixels across: half the segments and rings do.
    if (name == "cube") m = primitives::cube();
    else if (name == "cylinder") (m = primitives::cylinder())->lowDetail = primitives::cylinder(8);
    else if (name == "sphere") (m = primitives::sphere())->lowDetail = primitives::sphere(8, 6);
    else if (name == "capsule") (m = primitives::capsule())->lowDetail = primitives::capsule(8, 2);
    else if (name == "plane") m = primitives::plane();
    else if (name == "wheel") (m = primitives::wheel())->lowDetail = primitives::wheel(10);
    else return nullptr;
    made.emplace(std::string(name), m);
    return m;
}

namespace {
using json = nlohmann::json;

// Appends the numbers under `key` to `out`. An absent optional key succeeds and leaves `out`
// empty, which is how the caller knows there are no uvs. The length must be a multiple of
// `stride`: 7 numbers at 3 per vertex leave 1 over and are refused.
bool floats(const json& doc, const char* key, std::size_t stride, bool required, std::vector<float>& out,
            const std::string& file, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        if (required) error = file + ": missing \"" + key + "\"";
        return !required;
    }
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
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test turns into an ordinary error.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = file + ": not a JSON object";
        return nullptr;
    }
    std::vector<float> pos, nrm, uv;
    if (!floats(doc, "positions", 3, true, pos, file, error) || !floats(doc, "normals", 3, true, nrm, file, error) ||
        !floats(doc, "uvs", 2, false, uv, file, error))
        return nullptr;
    // Positions set the vertex count, so 12 numbers make 4 vertices, and normals must then also
    // hold 12 and uvs 8 or none. The copy loop below indexes all three lists by this count.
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
        // Accepts only non-negative whole numbers; -1 and 1.0 are both refused. The value is
        // compared as 64 bits before it is narrowed, so a huge number cannot turn into a valid
        // index.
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
            // Ranges count indices, not triangles, and must begin and end on a triangle boundary.
            // With 9 indices, [3, 6] ends exactly at 9 and passes, while [6, 6] ends at 12 and is
            // refused.
            if (first % 3 != 0 || count % 3 != 0 || first + count > mesh->indices.size()) {
                error = file + ": \"subMeshes\" has a range outside the triangles";
                return nullptr;
            }
            mesh->subMeshes.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count)});
        }
    } else {
        // Without the key, one sub-mesh covers every index, which keeps the list from being empty.
        mesh->subMeshes.push_back({0, static_cast<std::uint32_t>(mesh->indices.size())});
    }
    mesh->computeBounds();
    return mesh;
}

namespace {

constexpr char kMagic[8] = {'Z', 'W', 'M', 'E', 'S', 'H', '1', '\0'};
// Copied to and from files as raw bytes, so field order and sizes are the file format: 8 + 8 + 4 ×
// 4 = 32 bytes with no padding. Changing them makes existing files unreadable unless the magic
// changes too.
struct BinaryHeader {
    char magic[8];
    std::uint64_t sourceHash;
    std::uint32_t vertexCount, indexCount, subMeshCount, reserved;
};
static_assert(sizeof(BinaryHeader) == 32);
static_assert(sizeof(MeshVertex) == 8 * sizeof(float), "vertices are stored as eight floats");

// Binary mode keeps line endings as they are, so the hash is taken over the file's exact bytes.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = std::move(ss).str();
    return true;
}

std::mutex cacheMutex;
std::string& cacheDir() {
    static std::string dir;
    return dir;
}

} // namespace

std::uint64_t Mesh::sourceHash(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    // The unsigned char matters: a signed one would extend bytes from 0x80 up into the high bits
    // and change the hash between platforms.
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

// The order of the blocks must match the order in which parseBinary takes them, since the file
// holds no offsets.
std::string Mesh::toBinary(std::uint64_t hash) const {
    BinaryHeader head{};
    std::memcpy(head.magic, kMagic, sizeof kMagic);
    head.sourceHash = hash;
    head.vertexCount = static_cast<std::uint32_t>(vertices.size());
    head.indexCount = static_cast<std::uint32_t>(indices.size());
    head.subMeshCount = static_cast<std::uint32_t>(subMeshes.size());
    std::string out;
    auto put = [&out](const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); };
    put(&head, sizeof head);
    put(vertices.data(), vertices.size() * sizeof(MeshVertex));
    put(indices.data(), indices.size() * sizeof(std::uint32_t));
    put(subMeshes.data(), subMeshes.size() * sizeof(SubMesh));
    put(&boundsMin, sizeof boundsMin);
    put(&boundsMax, sizeof boundsMax);
    return out;
}

std::shared_ptr<Mesh> Mesh::parseBinary(const std::string& bytes, const std::string& file, std::string& error,
                                        std::uint64_t* hash) {
    BinaryHeader head{};
    if (bytes.size() < sizeof head || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = file + ": not a binary mesh file";
        return nullptr;
    }
    std::memcpy(&head, bytes.data(), sizeof head);
    // Summed in 64 bits so large counts do not wrap. Demanding the exact length before any resize
    // bounds the allocations by the file's size and lets the copies below run without checks of
    // their own. 24 vertices, 36 indices and 1 sub-mesh need 32 + 768 + 144 + 8 + 24 = 976 bytes.
    const std::uint64_t need = sizeof head + std::uint64_t(head.vertexCount) * sizeof(MeshVertex) +
                               std::uint64_t(head.indexCount) * 4 + std::uint64_t(head.subMeshCount) * sizeof(SubMesh) +
                               2 * sizeof(Vec3);
    if (bytes.size() != need) {
        error = file + ": a binary mesh file of the wrong length for its counts";
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = file;
    const char* at = bytes.data() + sizeof head;
    auto take = [&at](void* p, std::size_t n) {
        // An empty vector may give a null pointer, which memcpy must not receive even for zero
        // bytes.
        if (n) std::memcpy(p, at, n);
        at += n;
    };
    mesh->vertices.resize(head.vertexCount);
    take(mesh->vertices.data(), mesh->vertices.size() * sizeof(MeshVertex));
    mesh->indices.resize(head.indexCount);
    take(mesh->indices.data(), mesh->indices.size() * 4);
    mesh->subMeshes.resize(head.subMeshCount);
    take(mesh->subMeshes.data(), mesh->subMeshes.size() * sizeof(SubMesh));
    take(&mesh->boundsMin, sizeof(Vec3));
    take(&mesh->boundsMax, sizeof(Vec3));
    // The same promises the JSON reader makes: triangles, vertices that exist, ranges inside.
    if (head.indexCount % 3 != 0 || mesh->subMeshes.empty()) {
        error = file + ": a binary mesh file without whole triangles or sub-meshes";
        return nullptr;
    }
    for (std::uint32_t i : mesh->indices)
        if (i >= head.vertexCount) {
            error = file + ": \"indices\" names a vertex that does not exist";
            return nullptr;
        }
    // The sum is widened first: 4294967295 + 3 would wrap to 2 in 32 bits and pass.
    for (const SubMesh& s : mesh->subMeshes)
        if (s.firstIndex % 3 != 0 || s.indexCount % 3 != 0 || std::uint64_t(s.firstIndex) + s.indexCount > head.indexCount) {
            error = file + ": \"subMeshes\" has a range outside the triangles";
            return nullptr;
        }
    // Written only on success, so a caller must check the returned mesh before relying on it.
    if (hash) *hash = head.sourceHash;
    return mesh;
}

void Mesh::setBinaryCache(const std::string& dir) {
    std::lock_guard lock(cacheMutex);
    cacheDir() = dir;
}
const std::string& Mesh::binaryCache() { return cacheDir(); }

// The hash is padded to 16 hex digits, so 255 gives "/00000000000000ff.zwm"; those 21 characters
// and the terminator fit the buffer.
std::string Mesh::binaryCachePath(const std::string& dir, std::uint64_t hash) {
    char name[32];
    std::snprintf(name, sizeof name, "/%016llx.zwm", static_cast<unsigned long long>(hash));
    return dir + name;
}

std::shared_ptr<Mesh> Mesh::load(const std::string& path, std::string& error) {
    std::string text;
    if (!readFile(path, text)) {
        error = path + ": cannot open mesh file";
        return nullptr;
    }
    const bool binary = path.size() > 4 && path.compare(path.size() - 4, 4, ".zwm") == 0;
    if (binary) return parseBinary(text, path, error);
    std::string dir;
    {
        // Copies the folder name so that the lock is not held during file reading and parsing.
        std::lock_guard lock(cacheMutex);
        dir = cacheDir();
    }
    if (!dir.empty()) {
        const std::uint64_t hash = sourceHash(text);
        std::string bytes, ignored;
        std::uint64_t madeFrom = 0;
        // The hash in the header must agree with the text as well, so a file under the wrong name
        // is passed over. The mesh is named after the JSON path, and a cache failure stays out of
        // `error`.
        if (readFile(binaryCachePath(dir, hash), bytes))
            if (auto m = parseBinary(bytes, path, ignored, &madeFrom); m && madeFrom == hash) return m;
        // Missing or unreadable: the JSON says the same, only slower.
    }
    return parse(text, path, error);
}

} // namespace zw
