// Primitive meshes, mesh files and material files, including the files that must be refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/register.h"

using namespace zw;

// Every shape goes through the same chain of checks: shared instance, part count, bounds, index
// coverage, then each triangle. The per-triangle checks are ASSERTs, so the first bad triangle
// ends the test and the shapes after it in the table are not reached.
TEST(Primitives, EachIsClosedOverItsBoundsWithOutwardFrontFaces) {
    struct Case {
        const char* name;
        Vec3 lo, hi;
        std::size_t subMeshes;
    };
    const Case cases[] = {
        {"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1},
        {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1},
        {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, 1},
        {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, 1},
        {"plane", {-5, 0, -5}, {5, 0, 5}, 1},
        {"wheel", {-0.15f, -0.5f, -0.5f}, {0.15f, 0.5f, 0.5f}, 2},
    };
    for (const Case& c : cases) {
        auto m = Mesh::primitive(c.name);
        ASSERT_TRUE(m) << c.name;
        // Compares pointers, not contents: asking twice for the same name must hand back the same
        // mesh object.
        EXPECT_EQ(m, Mesh::primitive(c.name)) << "one shared copy";
        EXPECT_EQ(m->subMeshes.size(), c.subMeshes) << c.name;
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(m->boundsMin[a], c.lo[a], 1e-4f) << c.name << " axis " << a;
            EXPECT_NEAR(m->boundsMax[a], c.hi[a], 1e-4f) << c.name << " axis " << a;
        }
        // The index counts of the parts must add up to the whole index buffer. This matters most
        // for the wheel, whose triangles are split over two parts: a part with too short a range
        // would leave triangles undrawn.
        std::size_t covered = 0;
        for (const SubMesh& s : m->subMeshes) covered += s.indexCount;
        EXPECT_EQ(covered, m->indices.size()) << c.name;
        const Vec3 centre = (m->boundsMin + m->boundsMax) * 0.5f;
        for (std::size_t t = 0; t < m->indices.size(); t += 3) {
            const auto& a = m->vertices[m->indices[t]];
            const auto& b = m->vertices[m->indices[t + 1]];
            const auto& d = m->vertices[m->indices[t + 2]];
            // Left-handed: counter-clockwise on screen means the cross product faces away from
            // the viewer, so a front face's cross product points into the shape.
            const Vec3 cr = Vec3::cross(b.position - a.position, d.position - a.position);
            // The sum is left unnormalised because only its sign against the cross product
            // matters. With corners (0,0,0), (1,0,0), (0,1,0) the cross product is (0,0,1);
            // normals of (0,0,-1) sum to (0,0,-3) and the dot product is -3, which passes. A
            // triangle with no area gives 0 and fails the strict comparison.
            const Vec3 n = a.normal + b.normal + d.normal;
            ASSERT_LT(Vec3::dot(cr, n), 0) << c.name << " triangle " << t / 3;
            // The plane has no inside: its centre lies in its own surface, so the offset to a
            // triangle is at right angles to the normal and would say nothing about which way it
            // faces.
            if (std::string(c.name) != "plane") {
                const Vec3 out = (a.position + b.position + d.position) / 3.0f - centre;
                // The small negative slack lets rounding through where a normal is nearly at right
                // angles to the offset from the centre.
                ASSERT_GE(Vec3::dot(n, out), -1e-4f) << c.name << " normal points inward at triangle " << t / 3;
            }
            ASSERT_NEAR(a.normal.magnitude(), 1, 1e-4f);
        }
    }
    // An unknown name yields an empty pointer, which lets a caller test the result before using
    // it.
    EXPECT_FALSE(Mesh::primitive("cone"));
}

namespace {

// Gives each test an empty asset root of its own on disk and points the global asset loader at it.
// The process id in the folder name keeps test processes running side by side apart. Only
// materials and meshes are created here, so a test that needs textures or a cache makes those
// folders itself.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("zedway-render-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "materials");
        std::filesystem::create_directories(dir_ / "meshes");
        // Runs before every test of the fixture, so registering the same types repeatedly within
        // one process has to be harmless.
        registerRenderTypes();
        Assets::setRoot(dir_.string());
    }
    void TearDown() override {
        // The root is global state that outlives the fixture, so it goes back to the real assets
        // folder before the temporary one is deleted. Later tests would otherwise look for files
        // in a folder that is gone.
        Assets::setRoot(ZEDWAY_ASSETS_DIR);
        std::filesystem::remove_all(dir_);
    }
    // Replaces the file if it exists. The stream is a temporary that closes at the end of the
    // statement, so the text is on disk before the next line loads it. The folder in rel must
    // already exist, because ofstream does not create one.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
    std::filesystem::path dir_;
};

} // namespace

// Also pins the defaults: an emission of three numbers gets alpha 1, an empty object is a valid
// material that is white and opaque, and the material's name is its file name without folder or
// extension. The colour's alpha of 0.5 is what makes the lamp transparent.
TEST_F(Files, MaterialKeysAreRead) {
    write("materials/lamp.json", R"({ "color": [1, 0.5, 0.25, 0.5], "emission": [0.2, 0.3, 0.4], "tiling": [4, 2] })");
    std::string error;
    auto m = Assets::load<Material>("materials/lamp", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->color, Color(1, 0.5f, 0.25f, 0.5f));
    EXPECT_EQ(m->emission, Color(0.2f, 0.3f, 0.4f, 1));
    EXPECT_EQ(m->tiling, Vec2(4, 2));
    EXPECT_TRUE(m->transparent());
    EXPECT_EQ(m->name, "lamp");
    write("materials/plain.json", "{}");
    auto p = Assets::load<Material>("materials/plain", error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->color, Color::white());
    EXPECT_FALSE(p->transparent());
}

// A refusal must return nothing and leave a message that names both the file and the offending
// key, so that someone editing the JSON can find the spot. The table covers wrong lengths, wrong
// types, values out of range, texture paths that leave the asset root, and a misspelt key, which
// is an error and not silently skipped.
TEST_F(Files, BadMaterialFilesAreRefusedNamingFileAndKey) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"{ \"color\": [1, 0, 0", "not a JSON object"},
        {"[1, 0, 0]", "not a JSON object"},
        {R"({ "color": [1, 0] })", "\"color\""},
        {R"({ "color": [1, 0, 0, 1, 1] })", "\"color\""},
        {R"({ "color": ["red", 0, 0] })", "\"color\""},
        {R"({ "color": [-1, 0, 0] })", "\"color\""},
        {R"({ "emission": [1, 1, 1, 1] })", "\"emission\""},
        {R"({ "tiling": 2 })", "\"tiling\""},
        {R"({ "texture": 5 })", "\"texture\""},
        {R"({ "texture": "../outside.png" })", "\"texture\""},
        {R"({ "texture": "/etc/passwd" })", "\"texture\""},
        {R"({ "wrap": "mirror" })", "\"wrap\""},
        {R"({ "tint": [1, 1] })", "\"tint\""},
        {R"({ "specular": 2 })", "\"specular\""},
        {R"({ "emissionFromTexture": 1 })", "\"emissionFromTexture\""},
        {R"({ "colour": [1, 0, 0] })", "unknown key \"colour\""},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Each case gets a file name of its own, bad0 to bad15, so the name found in the message
        // can only come from the file just written.
        const std::string name = "materials/bad" + std::to_string(i++);
        write(name + ".json", c.text);
        std::string error;
        EXPECT_FALSE(Assets::load<Material>(name, error)) << c.text;
        EXPECT_NE(error.find(name + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " → " << error;
    }
    // A picture that exists but cannot be decoded refuses the whole material. That differs from a
    // picture that is absent, where the material still loads and falls back to its colour.
    write("materials/notapng.png", "this is not an image");
    write("materials/badtex.json", R"({ "texture": "materials/notapng.png" })");
    std::string error;
    EXPECT_FALSE(Assets::load<Material>("materials/badtex", error));
    EXPECT_NE(error.find("cannot read image"), std::string::npos) << error;
    EXPECT_NE(error.find("\"texture\""), std::string::npos) << error;
    // A PNG cut short is as damaged as one that never was a PNG.
    std::filesystem::copy_file(std::filesystem::path(ZEDWAY_FIXTURES_DIR) / "render/truncated.png", dir_ / "materials/cut.png");
    write("materials/cuttex.json", R"({ "texture": "materials/cut.png" })");
    EXPECT_FALSE(Assets::load<Material>("materials/cuttex", error));
    EXPECT_NE(error.find("materials/cuttex.json"), std::string::npos) << error;
    EXPECT_NE(error.find("cut.png"), std::string::npos) << error;
    EXPECT_FALSE(Assets::load<Material>("materials/nothere", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST(Primitives, RoundMeshesShadeSmoothlyAndBoxesFlat) {
    // Smooth: on a curved surface a vertex's normal follows the surface at that very point, so
    // neighbouring faces share it and the light runs across without facets.
    auto near = [](const Vec3& a, const Vec3& b) { return (a - b).magnitude() < 1e-3f; };
    // The sphere is centred on the origin, so the direction from the origin to a vertex is the
    // surface normal there.
    for (const MeshVertex& v : Mesh::primitive("sphere")->vertices)
        ASSERT_TRUE(near(v.normal, v.position.normalized())) << "sphere at " << v.position.y;
    // Counts the vertices that pass the filter below. Without the check that some did, a cylinder
    // whose normals all pointed up or down would skip every comparison and still pass. The tread
    // count further down serves the same purpose.
    std::size_t sides = 0;
    for (const MeshVertex& v : Mesh::primitive("cylinder")->vertices)
        if (std::abs(v.normal.y) < 0.5f) {
            ++sides;
            // The radius is 0.5, so doubling the horizontal part of the position gives a unit
            // vector: a vertex at (0.5, y, 0) must have the normal (1, 0, 0). The caps are left
            // out by the filter, since their normals run along y.
            ASSERT_TRUE(near(v.normal, Vec3{v.position.x, 0, v.position.z} * 2.0f)) << "cylinder side";
        }
    EXPECT_GT(sides, 0u);
    std::size_t tread = 0;
    // The wheel's axle runs along x and its half width is 0.15. Only vertices at full radius with
    // x within about 0.1 of the middle count as tread, so those nearer the rims and those at
    // smaller radii may have other normals.
    for (const MeshVertex& v : Mesh::primitive("wheel")->vertices)
        if (std::abs(v.position.x) < 0.101f && Vec3(0, v.position.y, v.position.z).magnitude() > 0.499f) {
            ++tread;
            ASSERT_TRUE(near(v.normal, Vec3{0, v.position.y, v.position.z} * 2.0f)) << "wheel tread";
        }
    EXPECT_GT(tread, 0u);
    // Flat: every cube vertex faces straight along one axis, so a corner has three normals.
    std::size_t atCorner = 0;
    for (const MeshVertex& v : Mesh::primitive("cube")->vertices) {
        // For a unit normal the absolute components add up to 1 only when it lies along an axis;
        // one tilted by 45 degrees between two axes would give about 1.41.
        EXPECT_NEAR(std::abs(v.normal.x) + std::abs(v.normal.y) + std::abs(v.normal.z), 1, 1e-5f);
        // Adds 1 for each vertex stored at this corner. Three faces meet there and each needs its
        // own normal, so the position must be stored three times; welded corners would give 1 and
        // smooth the edges.
        atCorner += near(v.position, {0.5f, 0.5f, 0.5f});
    }
    EXPECT_EQ(atCorner, 3u);
}

TEST_F(Files, TexturedMaterialCarriesItsPictureTilingWrapAndTint) {
    // The fixture does not create this folder, and copy_file fails if the target's folder is
    // absent.
    std::filesystem::create_directories(dir_ / "textures");
    std::filesystem::copy_file(std::filesystem::path(ZEDWAY_FIXTURES_DIR) / "render/odd-5x3.png", dir_ / "textures/odd.png");
    // The green colour and the pink tint differ in every channel on purpose, so the base colour
    // checked below shows which of the two was used.
    write("materials/fence.json",
          R"({ "color": [0, 1, 0], "texture": "textures/odd.png", "tint": [1, 0.5, 0.5, 0.5],
               "tiling": [3, 0.5], "wrap": "clamp", "specular": 0 })");
    std::string error;
    auto m = Assets::load<Material>("materials/fence", error);
    ASSERT_TRUE(m) << error;
    ASSERT_TRUE(m->texture);
    EXPECT_EQ(m->texture->width(), 5);
    EXPECT_EQ(m->texture->height(), 3);
    EXPECT_EQ(m->texture->path, "textures/odd.png");
    EXPECT_EQ(m->tiling, Vec2(3, 0.5f));
    EXPECT_EQ(m->wrap, TextureWrap::Clamp);
    EXPECT_EQ(m->specular, 0.0f);
    // With its picture the surface takes the tint, and the tint's alpha decides blending.
    EXPECT_EQ(m->baseColor(), Color(1, 0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(m->transparent());
    // The top-left pixel of the picture is (0, 0, 200).
    EXPECT_EQ(m->texture->levels[0].rgba[0], 0);
    // A level stores four bytes per pixel in the order red, green, blue, alpha, starting at the
    // top-left. Swapped red and blue would put the 200 at index 0.
    EXPECT_EQ(m->texture->levels[0].rgba[2], 200);
}

TEST_F(Files, MissingTextureFallsBackToTheColourAndSaysSoOnce) {
    // The log is shared by the whole process, so it is emptied first; the count at the end then
    // covers only what these two loads write.
    Log::clear();
    Log::setEcho(false);
    write("materials/grassA.json", R"({ "color": [0.2, 0.6, 0.2], "texture": "textures/not-yet.png", "tint": [0.5, 0.5, 0.5, 0.4] })");
    write("materials/grassB.json", R"({ "color": [0.3, 0.7, 0.3], "texture": "textures/not-yet.png" })");
    std::string error;
    auto a = Assets::load<Material>("materials/grassA", error);
    auto b = Assets::load<Material>("materials/grassB", error);
    // Echo is switched back on before the first ASSERT, because a failing ASSERT leaves the test
    // at once and would keep the output muted for the tests that follow.
    Log::setEcho(true);
    ASSERT_TRUE(a) << error;
    ASSERT_TRUE(b) << error;
    EXPECT_FALSE(a->texture);
    EXPECT_EQ(a->texturePath, "textures/not-yet.png");
    // Alpha is 1 because the colour has three numbers. The tint's 0.4 must not leak in, or the
    // surface would be blended although its picture is absent.
    EXPECT_EQ(a->baseColor(), Color(0.2f, 0.6f, 0.2f, 1));
    EXPECT_FALSE(a->transparent()) << "the tint belongs to the picture that is not there";
    // Each log line that mentions the path adds 1. Both materials name the same absent picture,
    // yet the warning is expected once, not once per material.
    std::size_t said = 0;
    for (const std::string& line : Log::lines()) said += line.find("textures/not-yet.png") != std::string::npos;
    EXPECT_EQ(said, 1u);
}

// Each side is halved and rounded down but kept at 1 or more, until both are 1. So 5 x 3 becomes 2
// x 1 and then 1 x 1, and 1 x 8 keeps its width of 1 while its height runs 8, 4, 2, 1. A zero side
// gives no chain at all.
TEST(Mipmaps, ChainHalvesEachSideDownToOnePixel) {
    using Sizes = std::vector<std::pair<int, int>>;
    struct Case {
        int w, h;
        Sizes want;
    };
    const Case cases[] = {
        {1, 1, {{1, 1}}},
        {4, 4, {{4, 4}, {2, 2}, {1, 1}}},
        {5, 3, {{5, 3}, {2, 1}, {1, 1}}},
        {1, 8, {{1, 8}, {1, 4}, {1, 2}, {1, 1}}},
        {640, 360, {{640, 360}, {320, 180}, {160, 90}, {80, 45}, {40, 22}, {20, 11}, {10, 5}, {5, 2}, {2, 1}, {1, 1}}},
        {0, 4, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mipChainSizes(c.w, c.h), c.want) << c.w << " x " << c.h;
        auto t = Texture::fromPixels(c.w, c.h, std::vector<std::uint8_t>(static_cast<std::size_t>(c.w * c.h * 4), 7));
        // A picture without pixels must be refused, and there are then no levels to compare, so
        // the loop moves on before the ASSERT that expects a texture.
        if (c.want.empty()) {
            EXPECT_FALSE(t);
            continue;
        }
        ASSERT_TRUE(t);
        Sizes got;
        for (const MipLevel& l : t->levels) {
            got.emplace_back(l.width, l.height);
            EXPECT_EQ(l.rgba.size(), static_cast<std::size_t>(l.width * l.height * 4));
        }
        EXPECT_EQ(got, c.want) << c.w << " x " << c.h;
    }
    // 2 x 2 pixels need 16 bytes, so 15 is one short. Accepting it would mean reading past the end
    // of the buffer.
    EXPECT_FALSE(Texture::fromPixels(2, 2, std::vector<std::uint8_t>(15))) << "fewer bytes than pixels";
}

TEST(Mipmaps, LevelsAverageTheirBlockKeepingOddEdges) {
    // Black, white, white in a row: the single pixel below it is two-thirds white, not half
    // (a dropped third column) and not black or white (a picked pixel).
    std::vector<std::uint8_t> row;
    for (int v : {0, 255, 255}) row.insert(row.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), 0, 255});
    auto t = Texture::fromPixels(3, 1, row);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->levels.size(), 2u);
    // (0 + 255 + 255) / 3 = 170. Averaging just the first two columns would give about 128.
    EXPECT_EQ(t->levels[1].rgba[0], 170);
    EXPECT_EQ(t->levels[1].rgba[3], 255);
    // A 2 × 2 checker of black and white greys out.
    std::vector<std::uint8_t> checker;
    for (int v : {0, 255, 255, 0}) checker.insert(checker.end(), {static_cast<std::uint8_t>(v), 0, 0, 255});
    auto c = Texture::fromPixels(2, 2, checker);
    ASSERT_TRUE(c);
    // Two pixels of 255 and two of 0 average to 127.5, so the expected 128 also pins rounding to
    // nearest; cutting off the fraction would give 127.
    EXPECT_EQ(c->levels[1].rgba[0], 128);
}

TEST_F(Files, MeshFieldTakesAPrimitiveNameOrAMeshFile) {
    std::string error;
    auto cube = Assets::load<Mesh>("cube", error);
    ASSERT_TRUE(cube) << error;
    // The loader must return the shared primitive itself and not a copy, hence the comparison of
    // raw pointers.
    EXPECT_EQ(cube.get(), Mesh::primitive("cube").get());
    write("meshes/tri.json", R"({ "positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,-1, 0,0,-1, 0,0,-1],
                                  "uvs": [0,0, 1,0, 0,1], "indices": [0, 1, 2] })");
    auto tri = Assets::load<Mesh>("meshes/tri", error);
    ASSERT_TRUE(tri) << error;
    EXPECT_EQ(tri->triangleCount(), 1u);
    // The file lists no subMeshes, so the loader makes one that spans all three indices. The
    // bounds checked below are likewise worked out from the positions, as the file does not state
    // them.
    ASSERT_EQ(tri->subMeshes.size(), 1u);
    EXPECT_EQ(tri->subMeshes[0].indexCount, 3u);
    EXPECT_EQ(tri->boundsMax, Vec3(1, 1, 0));
    EXPECT_FALSE(Assets::load<Mesh>("cone", error)) << "neither a primitive nor a file";
}

// These refusals keep bad indices from reaching code that reads vertices by them. An index of -1
// must be reported as a vertex that does not exist and not wrap round to a huge unsigned number.
// Leaving out subMeshes is fine, but an empty list is an error, and so is a range such as [0, 6]
// over three indices.
TEST_F(Files, BadMeshFilesAreRefused) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"nope", "not a JSON object"},
        {R"({ "normals": [0,0,1], "indices": [] })", "missing \"positions\""},
        {R"({ "positions": [0,0], "normals": [0,0,1], "indices": [] })", "\"positions\""},
        {R"({ "positions": [0,0,0, 1,1,1], "normals": [0,0,1], "indices": [] })", "different vertex counts"},
        {R"({ "positions": [0,0,0], "normals": [0,0,1], "indices": [0, 0] })", "\"indices\""},
        {R"({ "positions": [0,0,0], "normals": [0,0,1], "indices": [0, 0, 7] })", "does not exist"},
        {R"({ "positions": [0,0,0], "normals": [0,0,1], "indices": [0, 0, -1] })", "does not exist"},
        {R"({ "positions": [0,0,0], "normals": [0,0,1], "indices": [0,0,0], "subMeshes": [[0, 6]] })", "outside"},
        {R"({ "positions": [0,0,0], "normals": [0,0,1], "indices": [0,0,0], "subMeshes": [] })", "\"subMeshes\""},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string name = "meshes/bad" + std::to_string(i++);
        write(name + ".json", c.text);
        std::string error;
        EXPECT_FALSE(Assets::load<Mesh>(name, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " → " << error;
    }
}

// The binary form says what the JSON says; a JSON file is read from its binary form in the cache
// when there is one made from that very text, and from itself when the text changed since.
TEST_F(Files, BinaryMeshesMatchTheJsonAndTheCacheIsFoundByContent) {
    const std::string text = R"({ "positions": [0,0,0, 2,0,0, 0,3,0, 0,0,1], "normals": [0,0,-1, 0,0,-1, 0,0,-1, 1,0,0],
                                   "uvs": [0,0, 1,0, 0,1, 1,1], "indices": [0,1,2, 0,2,3], "subMeshes": [[0,3],[3,3]] })";
    std::string error;
    auto json = Mesh::parse(text, "m.json", error);
    ASSERT_TRUE(json) << error;
    // The 42 is an arbitrary source hash. Reading the bytes back does not depend on it; it matters
    // only when a cached binary is matched to its JSON text.
    auto back = Mesh::parseBinary(json->toBinary(42), "m.zwm", error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->vertices.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(back->vertices[i].position, json->vertices[i].position);
        EXPECT_EQ(back->vertices[i].normal, json->vertices[i].normal);
        EXPECT_EQ(back->vertices[i].uv, json->vertices[i].uv);
    }
    EXPECT_EQ(back->indices, json->indices);
    ASSERT_EQ(back->subMeshes.size(), 2u);
    EXPECT_EQ(back->subMeshes[1].firstIndex, 3u);
    EXPECT_EQ(back->boundsMax, Vec3(2, 3, 1));

    // A binary file named directly is read as one.
    const std::string bytes = json->toBinary(Mesh::sourceHash(text));
    // Binary mode matters, as text mode would translate newline bytes on some platforms and damage
    // the data.
    std::ofstream(dir_ / "meshes/direct.zwm", std::ios::binary) << bytes;
    auto direct = Mesh::load((dir_ / "meshes/direct.zwm").string(), error);
    ASSERT_TRUE(direct) << error;
    EXPECT_EQ(direct->triangleCount(), 2u);

    // Through the cache: a cached binary that differs from the JSON shows which one was read.
    const std::filesystem::path cache = dir_ / "cache";
    std::filesystem::create_directories(cache);
    Mesh marked = *json;
    marked.vertices[1].position = {7, 0, 0};
    // The hash of the text is used twice: to find the entry's path in the cache and inside the
    // bytes as the source they were made from.
    std::ofstream(Mesh::binaryCachePath(cache.string(), Mesh::sourceHash(text)), std::ios::binary)
        << marked.toBinary(Mesh::sourceHash(text));
    write("meshes/quad.json", text);
    Mesh::setBinaryCache(cache.string());
    auto cached = Mesh::load((dir_ / "meshes/quad.json").string(), error);
    ASSERT_TRUE(cached) << error;
    EXPECT_EQ(cached->vertices[1].position, Vec3(7, 0, 0)) << "read from the binary made from this text";
    // One added space leaves the mesh described by the JSON as it was but changes the hash of the
    // text, so the entry made from the old text no longer applies and x comes back as 2 instead of
    // 7.
    write("meshes/quad.json", text + " ");
    auto changed = Mesh::load((dir_ / "meshes/quad.json").string(), error);
    ASSERT_TRUE(changed) << error;
    EXPECT_EQ(changed->vertices[1].position, Vec3(2, 0, 0)) << "the text changed: its JSON is read";
    // The cache folder is a process-wide setting that TearDown does not touch, and this one lies
    // inside the folder TearDown deletes, so it must not stay set after the test.
    Mesh::setBinaryCache("");
}

// A mesh named without its extension is its JSON file, or its binary form where that is all
// there is (a packed build ships only the binary); with both, the JSON.
TEST_F(Files, AMeshNamedWithoutExtensionFallsBackToItsBinaryForm) {
    const std::string text = R"({ "positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,1, 0,0,1, 0,0,1], "indices": [0,1,2] })";
    std::string error;
    auto mesh = Mesh::parse(text, "tri.json", error);
    ASSERT_TRUE(mesh) << error;
    Mesh bigger = *mesh;
    // Moves one vertex from x = 1 to x = 5 in the binary copy, so the loaded position tells which
    // of the two files was read.
    bigger.vertices[1].position = {5, 0, 0};
    std::ofstream(dir_ / "meshes/onlybinary.zwm", std::ios::binary) << bigger.toBinary(Mesh::sourceHash(text));
    auto binary = Assets::load<Mesh>("meshes/onlybinary", error);
    ASSERT_TRUE(binary) << error;
    EXPECT_EQ(binary->vertices[1].position, Vec3(5, 0, 0));

    write("meshes/both.json", text);
    // The stored hash matches the JSON beside it, and the JSON must still win: this choice goes by
    // which files exist, not by whether the binary is up to date.
    std::ofstream(dir_ / "meshes/both.zwm", std::ios::binary) << bigger.toBinary(Mesh::sourceHash(text));
    auto both = Assets::load<Mesh>("meshes/both", error);
    ASSERT_TRUE(both) << error;
    EXPECT_EQ(both->vertices[1].position, Vec3(1, 0, 0)) << "the JSON is the source where it is there";

    EXPECT_FALSE(Assets::load<Mesh>("meshes/neither", error));
    // With neither form on disk the message names the JSON file, the one a person would be
    // expected to supply.
    EXPECT_NE(error.find("neither.json"), std::string::npos) << error;
}

TEST_F(Files, BadBinaryMeshesAreRefused) {
    std::string error;
    auto json = Mesh::parse(R"({ "positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,1, 0,0,1, 0,0,1], "indices": [0,1,2] })",
                            "t.json", error);
    ASSERT_TRUE(json) << error;
    const std::string good = json->toBinary();
    std::string badIndex = good;
    const std::uint32_t nine = 9;
    // The layout is a 32-byte header, the three vertices, then the indices. Overwriting in place
    // keeps the length right, so the file gets past the length check and only the check of indices
    // against the vertex count, 9 against 3, can refuse it.
    std::memcpy(&badIndex[32 + 3 * sizeof(MeshVertex)], &nine, 4); // the first index
    struct Case {
        std::string bytes;
        const char* mentions;
    };
    // The first case is shorter than the eight-byte mark at the start, so the reader has to check
    // the length before comparing it. The second replaces exactly those eight bytes and leaves the
    // rest intact. One byte too few and one too many are both refused: the length must match
    // exactly.
    const Case cases[] = {
        {"ZWMESH", "not a binary mesh"},
        {"NOTAMESH" + good.substr(8), "not a binary mesh"},
        {good.substr(0, good.size() - 1), "wrong length"},
        {good + "x", "wrong length"},
        {badIndex, "does not exist"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Mesh::parseBinary(c.bytes, "t.zwm", error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with the file name.
        EXPECT_EQ(error.rfind("t.zwm: ", 0), 0u) << error;
    }
}

// Materials naming one picture share one decoded texture.
TEST_F(Files, MaterialsNamingOnePictureShareItsTexture) {
    std::filesystem::create_directories(dir_ / "textures");
    std::filesystem::copy_file(std::filesystem::path(ZEDWAY_FIXTURES_DIR) / "render/odd-5x3.png", dir_ / "textures/odd.png");
    write("materials/a.json", R"({ "texture": "textures/odd.png" })");
    write("materials/b.json", R"({ "texture": "textures/odd.png", "tiling": [2, 2] })");
    std::string error;
    // The counter runs on for the whole process, so the test compares it with its value beforehand
    // rather than with a fixed number.
    const std::uint64_t before = texturesDecoded();
    auto a = Assets::load<Material>("materials/a", error);
    auto b = Assets::load<Material>("materials/b", error);
    ASSERT_TRUE(a && b) << error;
    EXPECT_EQ(a->texture.get(), b->texture.get());
    EXPECT_EQ(texturesDecoded() - before, 1u);
}

// The decoded cache: a stored chain stands in for the PNG it was made from, and only for it.
TEST_F(Files, DecodedTextureCacheIsReadForThePictureItWasMadeFrom) {
    const std::filesystem::path png = std::filesystem::path(ZEDWAY_FIXTURES_DIR) / "render/odd-5x3.png";
    std::ifstream in(png, std::ios::binary);
    // The raw file bytes are kept because the cache is keyed by their hash, not by the file's name
    // or its decoded pixels.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    auto decoded = Texture::decode(bytes, "odd.png", error);
    ASSERT_TRUE(decoded) << error;
    ASSERT_EQ(decoded->levels.size(), 3u); // 5x3, 2x1, 1x1
    auto back = Texture::parseBinary(decoded->toBinary(9), "odd.zwt", error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->levels.size(), decoded->levels.size());
    for (std::size_t i = 0; i < back->levels.size(); ++i) {
        EXPECT_EQ(back->levels[i].width, decoded->levels[i].width);
        EXPECT_EQ(back->levels[i].rgba, decoded->levels[i].rgba) << "level " << i;
    }

    // A cached chain that differs from the picture shows which one was read.
    const std::filesystem::path cache = dir_ / "texcache";
    std::filesystem::create_directories(cache);
    std::filesystem::create_directories(dir_ / "textures");
    std::filesystem::copy_file(png, dir_ / "textures/odd.png");
    Texture marked = *decoded;
    // The picture's first byte is 0, so reading 201 later can only mean that the cached chain was
    // used.
    marked.levels[0].rgba[0] = 201;
    const std::string entry = Texture::binaryCachePath(cache.string(), Texture::sourceHash(bytes));
    std::ofstream(entry, std::ios::binary) << marked.toBinary(Texture::sourceHash(bytes));
    Texture::setBinaryCache(cache.string());
    const std::string full = (dir_ / "textures/odd.png").string();
    std::uint64_t before = texturesDecoded();
    {
        auto t = loadTextureFile(full, "textures/odd.png", error);
        ASSERT_TRUE(t) << error;
        EXPECT_EQ(t->levels[0].rgba[0], 201) << "read from the chain made from these bytes";
        EXPECT_EQ(t->path, "textures/odd.png");
        // An unchanged counter shows that the PNG was not decoded at all, not even to compare it
        // with the cached chain.
        EXPECT_EQ(texturesDecoded(), before);
    }
    // A damaged entry, or a picture whose bytes changed, is decoded from the file.
    std::filesystem::resize_file(entry, std::filesystem::file_size(entry) - 1);
    {
        auto t = loadTextureFile(full, "textures/odd.png", error);
        ASSERT_TRUE(t) << error;
        // The entry is one byte short here. That must not surface as a load error: the cache is an
        // optional shortcut, so a damaged entry leads back to the PNG and costs one decode.
        EXPECT_EQ(t->levels[0].rgba, decoded->levels[0].rgba);
        EXPECT_EQ(texturesDecoded(), before + 1);
    }
    // Puts an intact marked entry back, so that in the next load only the changed picture, and not
    // the earlier damage, can keep the entry from being used.
    std::ofstream(entry, std::ios::binary) << marked.toBinary(Texture::sourceHash(bytes));
    std::ofstream(full, std::ios::binary | std::ios::app) << "x"; // trailing bytes stb ignores
    {
        auto t = loadTextureFile(full, "textures/odd.png", error);
        ASSERT_TRUE(t) << error;
        EXPECT_EQ(t->levels[0].rgba, decoded->levels[0].rgba) << "the file changed: its pixels are decoded";
    }
    Texture::setBinaryCache("");
}

TEST(DecodedTexture, BadBytesAreRefusedWithTheFileNamed) {
    auto t = Texture::fromPixels(4, 2, std::vector<std::uint8_t>(32, 5));
    ASSERT_TRUE(t);
    const std::string good = t->toBinary(1);
    std::string wrongSize = good;
    const std::uint32_t huge = 1u << 20;
    // Changes the width in place to 1,048,576 and leaves the length alone. The expected message is
    // the one about size, so the dimensions must be judged before a length is worked out from
    // them.
    std::memcpy(wrongSize.data() + 16, &huge, 4); // the width
    std::string fewerLevels = good;
    // A 4 x 2 picture has three levels: 4 x 2, 2 x 1 and 1 x 1. Claiming two leaves the last
    // level's bytes over, which must be reported as a wrong length.
    fewerLevels[24] = 2;
    const struct {
        std::string bytes;
        const char* mentions;
    } cases[] = {
        {"", "not a decoded texture"},
        {"ZWMESH01" + good.substr(8), "not a decoded texture"},
        {good.substr(0, good.size() - 1), "wrong length"},
        {good + "x", "wrong length"},
        {wrongSize, "bad size"},
        {fewerLevels, "wrong length"},
    };
    std::string error;
    for (const auto& c : cases) {
        EXPECT_FALSE(Texture::parseBinary(c.bytes, "t.zwt", error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.rfind("t.zwt: ", 0), 0u) << error;
    }
    std::uint64_t hash = 0;
    // The optional last argument receives the source hash stored in the bytes, here the 1 given to
    // toBinary above. The cache needs it to tell which picture a chain was made from.
    EXPECT_TRUE(Texture::parseBinary(good, "t.zwt", error, &hash)) << error;
    EXPECT_EQ(hash, 1u);
}

TEST(Register, SceneFilesCanNameEveryRenderType) {
    registerRenderTypes();
    // Scene files refer to types by these strings, so renaming one in the registry breaks existing
    // scenes even though the code still compiles.
    for (const char* t : {"MeshRenderer", "Camera", "Light", "RenderSettings", "ParticleEffect", "Animator"})
        EXPECT_NE(TypeRegistry::global().find(t), nullptr) << t;
    EXPECT_TRUE(Assets::hasLoader("mesh"));
    EXPECT_TRUE(Assets::hasLoader("material"));
}

TEST(Register, ShippedMaterialsAllLoad) {
    registerRenderTypes();
    Assets::setRoot(ZEDWAY_ASSETS_DIR);
    // Every entry in the folder is taken for a material and loaded by its name without extension,
    // so materials/red.json is asked for as materials/red. A file of another kind put there would
    // fail this test.
    for (const auto& e : std::filesystem::directory_iterator(std::string(ZEDWAY_ASSETS_DIR) + "/materials")) {
        std::string error;
        EXPECT_TRUE(Assets::load<Material>("materials/" + e.path().stem().string(), error)) << error;
    }
    // The walk above cannot notice a material that has been deleted or renamed, so the names that
    // must exist are also listed outright.
    for (const char* name : {"red", "white", "grey", "asphalt", "grass", "black", "yellow", "glass", "skin-green"}) {
        std::string error;
        EXPECT_TRUE(Assets::load<Material>(std::string("materials/") + name, error)) << error;
    }
}
